# Zelvo: `make test` sets up, builds and runs every test on a fresh machine.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: setup configure build test clean

setup:
	@bash setup/install.sh

configure: setup
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD)
