# Front door: `make run` and `make test` (see README.md).
BUILD      ?= build
FUZZ_BUILD ?= build-fuzz
JOBS       ?= 2
CMAKE_OPTS ?=

.PHONY: all deps build run test unit-tests fuzz bench clean

all: build

deps:
	@bash scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_OPTS) >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)

# Parameterises the bundled Spanish sample with the bundled flags and prints the observations.
run: build
	@bash scripts/run.sh $(BUILD)

unit-tests: build
	@ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

# The readers and converters under AddressSanitizer and libFuzzer (clang), each for a bounded time.
fuzz: deps
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang \
	  -DCMAKE_CXX_COMPILER=clang++ -DZUVELA_SOLO_BIBLIOTECAS=ON -DZUVELA_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j$(JOBS)
	@ctest --test-dir $(FUZZ_BUILD) --output-on-failure -j$(JOBS)

test: unit-tests fuzz

bench: build
	@bash scripts/bench.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD)
