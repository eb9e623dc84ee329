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

# The browser build: build-web/site/, a static site. `make serve-web` shows it on 127.0.0.1:8080.
.PHONY: web-deps web serve-web
web-deps:
	@bash scripts/install-web-deps.sh

web: web-deps
	@bash scripts/build-web.sh build-web

serve-web: web
	@node tests/web/serve.js build-web/site $(or $(PORT),8080)
