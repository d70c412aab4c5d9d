# make run      build the game and start it
# make test     build everything and run every test
# make windows  cross-build trovenza.exe with its data into build-windows/Trovenza/ and zip it
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_ARGS ?=

.PHONY: all build run test windows clean

all: build

build:
	@scripts/install-deps.sh build
	cmake -S . -B $(BUILD_DIR) $(CMAKE_ARGS)
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	cd $(BUILD_DIR) && ./trovenza

test:
	@scripts/install-deps.sh test
	cmake -S . -B $(BUILD_DIR) $(CMAKE_ARGS)
	cmake --build $(BUILD_DIR) -j $(JOBS)
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

windows:
	@scripts/install-deps.sh windows
	scripts/build-windows.sh

clean:
	rm -rf $(BUILD_DIR) build-asan build-windows
