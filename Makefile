# Quick start: `make run` and `make test`. Both install missing Debian packages first.
BUILD ?= build
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test install uninstall clean

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@bash scripts/run.sh $(BUILD)/pintaloo

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

install: build
	@cmake --install "$(BUILD)" --prefix "$(or $(PREFIX),/usr/local)"

# Takes away what install put under PREFIX; the children's pages in their home folders stay.
uninstall: build
	@bash scripts/uninstall.sh "$(BUILD)" "$(or $(PREFIX),/usr/local)"

clean:
	@rm -rf $(BUILD)

# Windows: the MinGW-w64 cross build, its installer and the Wine tests (see README).
.PHONY: windows windows-test
windows:
	@bash scripts/install-windows-deps.sh
	@bash scripts/build-windows.sh build-windows

# The Wine scenarios and the Windows unit tests alone (make test runs them too).
windows-test: windows build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600 -L wine
