# Quick start: `make run`, `make test`, `make deb`. Each installs the Debian packages it needs first.
BUILD ?= build
BENCH_BUILD ?= build-bench
PREFIX ?= /usr/local
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)
# What a family runs (the programs, the pages, song, icons and man pages) is the one list in
# packaging/product.cmake: the install rules and the package use it too.
PRODUCT = pintaloo_product

.PHONY: run-deps test-deps bench-deps deb-deps product build run test bench install uninstall deb clean

run-deps:
	@bash scripts/install-deps.sh run
# The tests include the browser scenarios, so they need what the browser build needs.
test-deps:
	@bash scripts/install-deps.sh test
	@bash scripts/install-web-deps.sh --for-tests
	@bash scripts/install-windows-deps.sh
bench-deps:
	@bash scripts/install-deps.sh bench
deb-deps:
	@bash scripts/install-deps.sh deb

# A first configure from `make run` leaves tests and benchmarks out, so GoogleTest is not needed;
# a build folder configured before keeps its choice.
product: run-deps
	@[ -f $(BUILD)/CMakeCache.txt ] || cmake -S . -B $(BUILD) -G Ninja -DPINTALOO_TESTS=OFF -DPINTALOO_BENCH=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target $(PRODUCT)

build: test-deps
	@cmake -S . -B $(BUILD) -G Ninja -DPINTALOO_TESTS=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: product
	@bash scripts/run.sh $(BUILD)/pintaloo

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

# Benchmarks measure the optimised build, in a folder of its own (a test build keeps its debug info).
bench: bench-deps
	@cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DPINTALOO_TESTS=OFF -DPINTALOO_BENCH=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS)
	@bash scripts/bench.sh $(BENCH_BUILD)

# Builds as the user; only the copy into a prefix the user cannot write uses sudo.
install: product
	@bash scripts/install.sh "$(BUILD)" "$(PREFIX)"

# Needs no build and no source: it reads the list install left in the prefix. The children's
# pages in their home folders stay.
uninstall:
	@bash scripts/uninstall.sh "$(PREFIX)"

deb: deb-deps
	@JOBS=$(JOBS) bash packaging/make-deb.sh "$(BUILD)"

clean:
	@rm -rf $(BUILD)

# The contact sheet of every language's title strip and About picture (resgen draws it with the
# pictures), into docs/ where the closing notes show it.
.PHONY: languages-contact
languages-contact: product
	@cp $(BUILD)/languages-contact.png docs/languages-contact.png

# The browser build: build-web/site/, a static site. `make serve-web` shows it on 127.0.0.1:8080.
.PHONY: web-deps web serve-web
web-deps:
	@bash scripts/install-web-deps.sh

web: web-deps
	@bash scripts/build-web.sh build-web

serve-web: web
	@node tests/web/serve.js build-web/site $(or $(PORT),8080)

# Windows: the MinGW-w64 cross builds (pintaloo.exe, the 32-bit pintaloo-x86.exe), the one installer
# for both and the Wine tests (see README).
.PHONY: windows windows-test
windows:
	@bash scripts/install-windows-deps.sh
	@bash scripts/build-windows.sh build-windows

# The Wine scenarios and the Windows unit tests alone (make test runs them too).
windows-test: windows build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600 -L wine
