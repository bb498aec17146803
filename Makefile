# `make` alone lists the targets. Each target installs the Debian packages it needs first
# (tools/setup.sh); ./run.sh and ./test.sh do the same on a machine that has no make yet.

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 60
WEB_PORT ?= 8080

PREFIX ?= /usr/local

.PHONY: help run build-run readme-gifs test test-plain test-sanitize bench fuzz windows windows32 web serve build configure setup-run setup-test clean install uninstall deb

help:
	@echo "make run        set up, build and start the demo (in build/game/)"
	@echo "make test       set up, build and run every test: the plain build, then the sanitizer build"
	@echo "make bench      the benchmarks, with their ratios to SDL2's software surfaces; the present path's"
	@echo "                cost under Xvfb beside a floor program, with memory, threads and time to the title"
	@echo "make fuzz       every fuzz target for FUZZ_SECONDS seconds each (default 60)"
	@echo "make windows    the demo for 64-bit Windows (mingw-w64) in build-windows/, its assets beside it"
	@echo "make windows32  the same for 32-bit Windows in build-windows32/"
	@echo "make web        the demo for the browser (emscripten): build-web/site/ holds only the page, js, wasm, assets"
	@echo "make serve      make web, then serve build-web/site/ on 127.0.0.1 (WEB_PORT) and print the address"
	@echo "make build      configure and build into build/ without running anything"
	@echo "make install    build, then install under PREFIX (default /usr/local; DESTDIR honoured): the game,"
	@echo "                and the headers, libraries, CMake package and pkg-config file to build games with"
	@echo "make uninstall  remove exactly what the last make install put in place (or, with PREFIX, the"
	@echo "                install to that prefix)"
	@echo "make deb        the Debian packages sea-scroll, flotsam and libsea-scroll-dev (dpkg-buildpackage), here"
	@echo "make readme-gifs  the READMEs' moving pictures, made again from the kept recordings"
	@echo "make clean      remove every build folder"
	@echo "JOBS=N sets the number of parallel build and test jobs (default: all cores)."
	@echo "VERBOSE=1 shows the whole output of every build and test step instead of one line each."

setup-run:
	@bash tools/setup.sh run

setup-test:
	@bash tools/setup.sh test

# Each build and test step says one line; its whole output goes to a log beside the build (shown
# when it fails). VERBOSE=1 shows everything as it comes.
# Only VERBOSE=1 reaches the commands: CMake's build goes verbose whenever the variable exists in
# its environment, even empty.
Q = bash tools/quiet.sh
ifeq ($(VERBOSE),1)
export VERBOSE
else
unexport VERBOSE
endif

# Configuring again is quick, and finds packages installed since the last time. build/ also makes
# the Windows and browser builds (cmake/cross.cmake), where their tools are installed, for the tests.
CONFIGURE = cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSEAGAME_CROSS=ON
configure:
	@$(Q) step "configure" build/build.log $(CONFIGURE)

build:
	@$(Q) step "plain build" build/build.log sh -c '$(CONFIGURE) && cmake --build build -j $(JOBS)'

# ./run.sh builds the same way (build-run), then starts the demo itself, so that the demo's exit
# status is its own rather than make's.
build-run:
	@$(Q) step "build" build/build.log sh -c '$(CONFIGURE) && cmake --build build -j $(JOBS) --target demo assets'

# The READMEs' moving pictures: the kept recordings made into GIFs by the programs themselves.
readme-gifs: setup-test build
	@bash tools/readme_gifs.sh build

run: setup-run build-run
	cd build/game && ../demo

test: setup-test
	@$(MAKE) --no-print-directory test-plain
	@$(MAKE) --no-print-directory test-sanitize

test-plain: build
	@$(Q) ctest "plain tests" build --output-on-failure --no-tests=error -j $(JOBS) --output-junit $(CURDIR)/build/junit.xml

test-sanitize:
	@$(Q) step "sanitizer build" build-sanitize/build.log sh -c 'cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug \
		-DSEAGAME_SANITIZE=ON && cmake --build build-sanitize -j $(JOBS)'
	@ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan_suppressions.txt:print_suppressions=0 \
		$(Q) ctest "sanitizer tests" build-sanitize --output-on-failure --no-tests=error -j $(JOBS) \
		--output-junit $(CURDIR)/build-sanitize/junit.xml

# The install is the build's own, with the prefix given; the uninstall reads what it recorded. Each
# says one line, the rest in build/install.log or build/uninstall.log. PREFIX and DESTDIR reach the
# commands through the environment, so that a folder name with spaces (or any other character)
# arrives whole. The uninstall takes the last install to DESTDIR, or the one to PREFIX when PREFIX
# is given (on the command line or in the environment).
install uninstall: export DESTDIR := $(DESTDIR)
install: export PREFIX := $(PREFIX)
install: setup-run
	@$(Q) step "install under $${DESTDIR}$${PREFIX}" build/install.log sh -c 'cmake -S . -B build \
		-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX="$$PREFIX" && \
		cmake --build build -j $(JOBS) --target packaged && cmake --install build'

UNINSTALL_PREFIX = $(if $(filter file,$(origin PREFIX)),env -u PREFIX,env PREFIX='$(subst ','\'',$(PREFIX))')
uninstall:
	@$(UNINSTALL_PREFIX) $(Q) step "uninstall" build/uninstall.log cmake --build build --target uninstall

# The Debian package, built the Debian way (debian/, dpkg-buildpackage with debhelper) by
# tools/deb.sh from a copy of the sources in build-deb/src/, so that the build leaves nothing in the
# project folder; the packages (sea-scroll, flotsam, libsea-scroll-dev and the games' -dbgsym) are
# copied here from there.
deb:
	@bash tools/setup.sh deb
	@DEB_BUILD_OPTIONS="parallel=$(JOBS)" $(Q) step "package build" build-deb/build.log bash tools/deb.sh build-deb/src
	@cp build-deb/src/*.deb . && echo "packages: $$(cd build-deb/src && ls sea-scroll_*.deb flotsam_*.deb libsea-scroll-dev_*.deb | tr '\n' ' ')(and the games' -dbgsym)"

bench:
	@bash tools/setup.sh bench
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release
	cmake --build build-bench -j $(JOBS)
	@for b in build-bench/*_bench; do echo "== $$b"; $$b --benchmark_min_time=0.2 || exit 1; done
	@echo "== the present path (bench/present.sh)"; bash bench/present.sh build-bench
	@echo "== start to title beside a minimal X11 program (bench/title_time.sh)"; bash bench/title_time.sh build-bench
	@echo "== the browser frame (bench/web_frame.mjs)"; \
		if [ -f build-web/site/demo.js ] && [ -d tests/web/node_modules/puppeteer-core ]; then \
			node bench/web_frame.mjs build-web/site bench/web_floor.html || exit 1; \
		else echo "skipped: needs make web and (cd tests/web && npm ci)"; fi

fuzz:
	@bash tools/setup.sh fuzz
	CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSEAGAME_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS)
	@for f in build-fuzz/*_fuzz; do \
		name=$$(basename $$f); mkdir -p build-fuzz/corpus/$$name; \
		echo "== $$name for $(FUZZ_SECONDS) s"; \
		$$f -max_total_time=$(FUZZ_SECONDS) -rss_limit_mb=2048 build-fuzz/corpus/$$name fuzz/seeds/$$name || exit 1; \
	done

# The cross builds are targets of build/ (cmake/cross.cmake), which makes their assets first: the
# same builds that the Wine and browser tests run.
windows windows32: SETUP = windows
web: SETUP = web
windows windows32 web:
	@bash tools/setup.sh $(SETUP)
	@$(MAKE) --no-print-directory configure
	@$(Q) step "$@ build" build/$@.log cmake --build build -j $(JOBS) --target $@

serve: web
	@echo "Sea Scroll in a browser: open http://127.0.0.1:$(WEB_PORT)/ (Ctrl-C stops the server)"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory build-web/site

clean:
	rm -rf build build-*/
