# A thin wrapper over CMake: `make run`, `make test`, `make build`.
PRESET ?= default
CTEST_ARGS ?=

.PHONY: all build run test test-asan packages clean

all: build

packages:
	@sh tools/ensure-packages.sh

build: packages
	cmake --preset $(PRESET)
	cmake --build --preset $(PRESET)

run: build
	./build/tinctor

test: build
	ctest --preset $(PRESET) $(CTEST_ARGS)

test-asan: packages
	cmake --preset asan
	cmake --build --preset asan
	ctest --preset asan $(CTEST_ARGS)

clean:
	rm -rf build build-asan
