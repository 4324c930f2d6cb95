# Front door: `make run` and `make test` (see README.md).
BUILD      ?= build
FUZZ_BUILD ?= build-fuzz
JOBS       ?= 2
CMAKE_OPTS ?=

.PHONY: all deps build run test unit-tests fuzz bench clean package package-test

all: build

deps:
	@bash scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_OPTS) >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)

# Starts the desktop program in its working folder (a copy of datos/ made on first use). The
# script looks for a display before anything else and builds quietly (see scripts/run.sh).
run:
	@bash scripts/run.sh $(BUILD) $(JOBS) $(CMAKE_OPTS)

unit-tests: build
	@ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

# The readers and converters under AddressSanitizer and libFuzzer (clang), each for a bounded time.
fuzz: deps
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang \
	  -DCMAKE_CXX_COMPILER=clang++ -DZUVELA_SOLO_BIBLIOTECAS=ON -DZUVELA_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j$(JOBS)
	@ctest --test-dir $(FUZZ_BUILD) --output-on-failure -j$(JOBS)

test: unit-tests fuzz

# The Debian package ($(BUILD)/zuvela_<version>_<arch>.deb), with everything installed under /usr.
package: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr $(CMAKE_OPTS) >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)
	@cd $(BUILD) && cpack -G DEB >/dev/null && ls zuvela_*.deb

# Installs the package into this machine, uses it as a user and a developer would, and removes
# it again leaving no file behind (needs root or sudo; see scripts/prueba-paquete.sh).
package-test: package
	@bash scripts/prueba-paquete.sh $(BUILD)

bench: build
	@bash scripts/bench.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD)

# Acoustic models: rebuilds datos/cosas/modelo_Tesu.cdhmm and subfonemas.uni from nothing
# (Spanish word list and speech from Debian packages, eSpeak NG, sox), deterministically.
models: deps
	@bash scripts/corpus/modelos.sh build-modelos

# Speaker-held-out figures: per fold, models trained without some human speakers, measured on
# them alone (closed sets, the game's judgement, 16 kHz and telephone band); then the synthetic
# figures of the shipped models. EVAL_RAPIDO=1 trains smaller fold models for quick comparisons.
eval-models: deps
	@cmake -S . -B build-modelos -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build build-modelos -j$(JOBS) --target sendrel-entrenar sendrel-reco sendrel-g2p juicio_turnos >/dev/null
	@[ -f trabajo/corpus/corpus.tsv ] || bash scripts/corpus/construir.sh trabajo/corpus
	@bash scripts/corpus/evaluar_locutores.sh $(if $(EVAL_RAPIDO),--rapido) build-modelos
	@python3 scripts/corpus/locutores.py manifiesto trabajo/corpus/corpus.tsv sintetica trabajo/corpus/sintetica.tsv
	@build-modelos/bin/sendrel-entrenar evaluar datos/cosas trabajo/corpus/sintetica.tsv
	@bash scripts/corpus/evaluar_reconocedor.sh build-modelos/bin datos/cosas trabajo/corpus/sintetica.tsv trabajo/evaluacion_reconocedor
.PHONY: models eval-models
