# The two commands of the project: `make run` and `make test`.
BUILD      ?= build
SANITIZE   ?= $(BUILD)/sanitize
JOBS       ?= $(shell nproc)
CONTENT    := $(BUILD)/content

.PHONY: run test setup build content sanitize format clean

run: build content
	./$(BUILD)/animals --content $(CONTENT)

test: build content sanitize
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(SANITIZE) && ctest --output-on-failure -j $(JOBS)

setup:
	tools/install-packages.sh

build: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

sanitize: setup content
	cmake -S . -B $(SANITIZE) -DCMAKE_BUILD_TYPE=Sanitize -DANIMALS_CONTENT=$(abspath $(CONTENT)) >/dev/null
	cmake --build $(SANITIZE) -j $(JOBS)

content: build
	tools/make-content.sh $(CONTENT)

format:
	find platform foundation viewer menus games drawing media app tests benchmarks tools \( -name '*.h' -o -name '*.cpp' \) -print0 | xargs -0 clang-format -i

clean:
	rm -rf $(BUILD)
