# The two commands of the README: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
# `make test SANITIZE=1`: the same build and tests with AddressSanitizer and UndefinedBehaviorSanitizer, in a
# build folder of its own.
ifeq ($(SANITIZE),1)
BUILD := $(BUILD)-sanitize
CONFIGURE_FLAGS := -DTALLIARD_SANITIZE=ON
endif
# The program folder: the program, its config.ini and its data folder live there, apart from the build, so that
# removing the build never takes a class with it.
PREFIX ?= $(or $(XDG_DATA_HOME),$(HOME)/.local/share)/talliard

.PHONY: all deps configure build install run test bench format pictures

all: build

deps:
	@scripts/install-deps

# The unity build and line-only debug information keep a clean build (CI's, on an empty compiler cache) short;
# an installed program is stripped anyway, and a backtrace still names functions and lines.
configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALLIARD_UNITY=ON -DTALLIARD_DEBUG_INFO=lines \
		$(CONFIGURE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Lays the program over the one in PREFIX; a config.ini and a data folder there are kept as they are. Stripped,
# because a take-out copies the program onto the teacher's stick.
install: build
	@cmake --install $(BUILD) --prefix "$(PREFIX)" --strip

run: install
	"$(PREFIX)/talliard"

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Every benchmark without a display, and the start-up figure; the run goes on past a program that fails and names
# it at the end.
bench: build
	@bench/run-all -b $(BUILD)

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

pictures: build
	$(BUILD)/bin/drawpictures resources/pictures resources/stuff renovo/resources/pictures resources/moral
