# SPDX-License-Identifier: GPL-3.0-or-later
# The README's two commands, for those who type make:
# make run      build the game alone into build-game/ and start it (./run.sh)
# make test     build everything into build/ and run every test (./test.sh)
# make build    build the game alone, without starting it
# make windows  cross-build trovenza.exe with its data into build-windows/Trovenza/ and zip it
# make web      build the browser version into build-web/ (serve that folder to play)
CMAKE_ARGS ?=
export CMAKE_ARGS JOBS

.PHONY: all build run test windows web clean

all: build

build:
	./run.sh --build-only

run:
	./run.sh

test:
	./test.sh

windows:
	@scripts/install-deps.sh windows
	scripts/build-windows.sh

web:
	scripts/build-web.sh

clean:
	rm -rf build build-game build-asan build-fuzz build-windows build-web
