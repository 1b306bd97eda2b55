# The two commands of the project: `make run` and `make test`.
BUILD      ?= build
SANITIZE   ?= $(BUILD)/sanitize
FUZZ       ?= $(BUILD)/fuzz
JOBS       ?= $(shell nproc)
CONTENT    := $(BUILD)/content

.PHONY: run test setup build content sanitize fuzz web web-test format clean

run: build content
	./$(BUILD)/animals --content $(CONTENT)

test: build content sanitize fuzz web
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(SANITIZE) && ctest --output-on-failure -j $(JOBS)
	cd $(FUZZ) && ctest --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory web-test

# The browser build in build/web (emscripten); it says how to serve it.
web: setup content
	JOBS=$(JOBS) tools/make-web.sh $(BUILD)/web $(CONTENT)

# Scenario scripts and the offline start in headless Chromium.
web-test:
	tools/web/setup-tests.sh
	node tests/web/run-web-tests.mjs $(BUILD)/web

setup:
	tools/install-packages.sh

build: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

sanitize: setup content
	cmake -S . -B $(SANITIZE) -DCMAKE_BUILD_TYPE=Sanitize -DANIMALS_CONTENT=$(abspath $(CONTENT)) >/dev/null
	cmake --build $(SANITIZE) -j $(JOBS)

# The fuzz targets of tests/fuzz, instrumented with clang's libFuzzer, ASan and UBSan.
fuzz: setup
	cmake -S . -B $(FUZZ) -DANIMALS_FUZZ=ON -DCMAKE_BUILD_TYPE=Fuzz -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
	cmake --build $(FUZZ) -j $(JOBS)

content: build
	tools/make-content.sh $(CONTENT)

format:
	find platform foundation viewer menus games search media app tests benchmarks tools \( -name '*.h' -o -name '*.cpp' \) -print0 | xargs -0 clang-format -i

clean:
	rm -rf $(BUILD)
