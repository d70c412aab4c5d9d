# SPDX-License-Identifier: GPL-3.0-or-later
# Read by CPack before it packs (CPACK_PROJECT_CONFIG_FILE): the packages' members take the
# build's one time, the one its manual pages are dated with, whatever cpack's environment says.
set(ENV{SOURCE_DATE_EPOCH} "${CPACK_TROVENZA_SOURCE_DATE_EPOCH}")
