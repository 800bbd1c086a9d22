#!/usr/bin/env bash
# measure_startup.sh — how long the real game takes from its launch to its first drawn frame,
# beside a bare SDL2 + OpenGL 3.3 window that only clears and swaps, on a virtual display.
#
# Starts Xvfb, then the game and the bare window in alternation, each with a small preloaded
# library that notes the wall-clock time of the steps of start-up: the libraries loaded, every
# PNG read, SDL's initialisation, the window, the GL context, the shaders' compiling and
# linking, texture uploads, draw calls, sleeps and the buffer swaps. The game's first drawn
# frame (its main menu) is its first swap after a draw call; the bare window's is its first
# swap. Prints both times per run, their medians and ratio, and the median of every step.
# Neither program is changed for this: the library wraps the library calls.
# Sound goes to SDL's dummy driver, settings to a scratch folder that one uncounted run of
# each program fills first, as a player's later starts find it.
#
# Given a second build folder (of older code, say), its game joins every round, so both games
# see the same machine load.
#
# Needs Xvfb, a C compiler and SDL2's headers. Usage:
#   bash bench/measure_startup.sh [build folder, default build] [runs, default 10] [other build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
runs="${2:-10}"
other="${3:-}"
source bench/virtual_display.sh

cat > "$work/probe.c" <<'SOURCE'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

/* Lines "step start end" in epoch microseconds, main thread only, written to $PROBE_LOG. The
   first swap after a draw call, or the very first with PROBE_ANY_SWAP set, is also noted as
   "frame": the first frame the program drew. */
static FILE* out;
static int swaps;
static int drawn;

static long long now(void) {
    struct timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return (long long)t.tv_sec * 1000000LL + t.tv_nsec / 1000;
}

static int onMainThread(void) { return syscall(SYS_gettid) == getpid(); }

static void note(const char* step, long long start) {
    if (out != NULL && onMainThread()) {
        fprintf(out, "%s %lld %lld\n", step, start, now());
    }
}

static void* next(const char* name) { return dlsym(RTLD_NEXT, name); }

__attribute__((constructor)) static void loaded(void) {
    const char* path = getenv("PROBE_LOG");
    out = path != NULL ? fopen(path, "a") : NULL;
    const long long t = now();
    if (out != NULL) {
        fprintf(out, "loaded %lld %lld\n", t, t);
    }
}

#define WRAP(result, name, params, args, step)                                   \
    result name params {                                                         \
        static result (*real) params;                                           \
        if (real == NULL) real = (result (*) params)next(#name);                \
        const long long start = now();                                          \
        result value = real args;                                               \
        note(step, start);                                                      \
        return value;                                                           \
    }

WRAP(void*, png_create_read_struct, (const char* v, void* e, void* f, void* w), (v, e, f, w), "png-open")
WRAP(int, SDL_OpenAudioDevice, (const char* d, int c, const void* s, void* o, int a), (d, c, s, o, a), "audio-open")
WRAP(void*, SDL_CreateWindow, (const char* t, int x, int y, int w, int h, unsigned f), (t, x, y, w, h, f), "window")
WRAP(void*, SDL_GL_CreateContext, (void* w), (w), "context")
WRAP(int, nanosleep, (const struct timespec* r, struct timespec* l), (r, l), "sleep")
WRAP(int, clock_nanosleep, (clockid_t c, int f, const struct timespec* r, struct timespec* l), (c, f, r, l), "sleep")

void png_destroy_read_struct(void** png, void** info, void** end) {
    static void (*real)(void**, void**, void**);
    if (real == NULL) real = (void (*)(void**, void**, void**))next("png_destroy_read_struct");
    const long long start = now();
    real(png, info, end);
    note("png-close", start);
}

static int init(const char* name, unsigned flags) {
    int (*real)(unsigned) = (int (*)(unsigned))next(name);
    const long long start = now();
    const int value = real(flags);
    note((flags & 0x20u) != 0 ? "sdl-video" : (flags & 0x10u) != 0 ? "sdl-audio" : "sdl-other", start);
    return value;
}
int SDL_Init(unsigned flags) { return init("SDL_Init", flags); }
int SDL_InitSubSystem(unsigned flags) { return init("SDL_InitSubSystem", flags); }

void SDL_GL_SwapWindow(void* window) {
    static void (*real)(void*);
    if (real == NULL) real = (void (*)(void*))next("SDL_GL_SwapWindow");
    const long long start = now();
    real(window);
    if (++swaps <= 3) {
        note("swap", start);
        if (drawn == 1 || (swaps == 1 && getenv("PROBE_ANY_SWAP") != NULL)) note("frame", start);
        if (drawn == 1) drawn = 2;
        if (out != NULL) fflush(out);
    }
}

/* GL calls reach the program through SDL_GL_GetProcAddress; the timed ones get a wrapper. */
typedef unsigned GLuint;
typedef unsigned GLenum;
typedef int GLint;
typedef void (*Unary)(GLuint);
typedef void (*Query)(GLuint, GLenum, GLint*);
typedef void (*Upload)(GLenum, GLint, GLint, GLint, GLint, GLint, GLenum, GLenum, const void*);
typedef void (*Draw)(GLenum, GLint, GLenum, const void*);
static Unary realCompile, realLink;
static Query realShaderiv, realProgramiv;
static Upload realUpload;
static Draw realDraw;
static void compileShader(GLuint s) { long long t = now(); realCompile(s); note("shaders", t); }
static void linkProgram(GLuint p) { long long t = now(); realLink(p); note("shaders", t); }
static void shaderiv(GLuint s, GLenum e, GLint* v) { long long t = now(); realShaderiv(s, e, v); note("shaders", t); }
static void programiv(GLuint p, GLenum e, GLint* v) { long long t = now(); realProgramiv(p, e, v); note("shaders", t); }
static void texImage(GLenum a, GLint b, GLint c, GLint d, GLint e, GLint f, GLenum g, GLenum h, const void* i) {
    long long t = now();
    realUpload(a, b, c, d, e, f, g, h, i);
    note("upload", t);
}
static void drawElements(GLenum m, GLint n, GLenum t, const void* i) {
    long long s = now();
    realDraw(m, n, t, i);
    note("draw", s);
    if (drawn == 0) drawn = 1;
}

void* SDL_GL_GetProcAddress(const char* name) {
    static void* (*real)(const char*);
    if (real == NULL) real = (void* (*)(const char*))next("SDL_GL_GetProcAddress");
    void* function = real(name);
    if (function == NULL) return NULL;
    if (strcmp(name, "glCompileShader") == 0) { realCompile = (Unary)function; return (void*)compileShader; }
    if (strcmp(name, "glLinkProgram") == 0) { realLink = (Unary)function; return (void*)linkProgram; }
    if (strcmp(name, "glGetShaderiv") == 0) { realShaderiv = (Query)function; return (void*)shaderiv; }
    if (strcmp(name, "glGetProgramiv") == 0) { realProgramiv = (Query)function; return (void*)programiv; }
    if (strcmp(name, "glTexImage2D") == 0) { realUpload = (Upload)function; return (void*)texImage; }
    if (strcmp(name, "glDrawElements") == 0) { realDraw = (Draw)function; return (void*)drawElements; }
    return function;
}
SOURCE
cc -shared -fPIC -O2 -o "$work/probe.so" "$work/probe.c" -ldl

# The bare window: what any SDL2 + OpenGL 3.3 program pays before its first frame, with the
# window and context the engine asks for.
cat > "$work/bare.c" <<'SOURCE'
#include <SDL.h>

typedef void (*ClearColor)(float, float, float, float);
typedef void (*Clear)(unsigned);

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == NULL || SDL_GL_CreateContext(window) == NULL) return 1;
    SDL_GL_SetSwapInterval(1);
    ClearColor clearColor = (ClearColor)SDL_GL_GetProcAddress("glClearColor");
    Clear clear = (Clear)SDL_GL_GetProcAddress("glClear");
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) return 0;
        }
        clearColor(0.025f, 0.035f, 0.06f, 1.0f);
        clear(0x4000);
        SDL_GL_SwapWindow(window);
        SDL_Delay(16);
    }
}
SOURCE
# shellcheck disable=SC2046
cc -O2 -o "$work/bare" "$work/bare.c" $(sdl2-config --cflags --libs)

microseconds() { echo "${EPOCHREALTIME/./}"; }

# Runs one program until it has shown its first drawn frame; leaves its log. The launch time
# is taken in the child just before it becomes the program. The bare window draws nothing, so
# its first swap counts.
launch() {
  local program="$1" anySwap="$2" log="$3"
  rm -f "$log"
  (
    echo "launch $(microseconds) 0" > "$log.launch"
    export DISPLAY="$display" SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$work/config" PROBE_LOG="$log" \
      LD_PRELOAD="$work/probe.so"
    [ "$anySwap" = 1 ] && export PROBE_ANY_SWAP=1
    exec "$program"
  ) &
  game_pid=$!
  for _ in $(seq 800); do
    grep -q '^frame' "$log" 2>/dev/null && break
    sleep 0.025
  done
  kill "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
  if ! grep -q '^frame' "$log" 2>/dev/null; then
    echo "$program did not show its first frame" >&2
    exit 1
  fi
  cat "$log.launch" "$log" > "$log.all"
}

# The steps of one start-up in milliseconds, one "name value" line each, from its log. The
# game reads its 41 textures, synthesises its clips, then reads its 12 player frames; its
# renderer compiles its shaders; then it may show a cleared window before its first frame.
steps() {
  awk '
    $1 == "launch" { launch = $2 }
    $1 == "loaded" { loaded = $2 }
    $1 == "png-open" { ++opened; if (opened == 1) firstPng = $2; if (opened == 42) framesStart = $2 }
    $1 == "png-close" { ++closed; if (closed == 41) texturesEnd = $3; if (closed == 53) framesEnd = $3 }
    $1 == "sdl-audio" || $1 == "audio-open" { audio += $3 - $2 }
    $1 == "sdl-video" { videoStart = $2; videoEnd = $3 }
    $1 == "window" { window = $3 - $2 }
    $1 == "context" { context = $3 - $2; contextEnd = $3 }
    framed { next }
    $1 == "shaders" { shaders += $3 - $2; shadersEnd = $3 }
    $1 == "upload" { upload += $3 - $2 }
    $1 == "sleep" && contextEnd > 0 { paced += $3 - $2 }
    $1 == "draw" { draws += $3 - $2 }
    $1 == "swap" { swapStart = $2; swapEnd = $3 }
    $1 == "swap" && !drew && contextEnd > 0 { cleared += $3 - shadersEnd - paced; clearedEnd = $3; clearedSleep = paced }
    $1 == "draw" { drew = 1 }
    $1 == "frame" { framed = 1; frameEnd = $3; frameSwap = $3 - $2 }
    function show(label, us) { printf "%s %.2f\n", label, us / 1000 }
    END {
      show("total", frameEnd - launch)
      show("process-start", loaded - launch)
      if (opened > 0) {
        show("before-textures", firstPng - loaded)
        show("textures", texturesEnd - firstPng)
        show("clips", framesStart - texturesEnd)
        show("player-frames", framesEnd - framesStart)
        show("settings-and-music", videoStart - framesEnd - audio)
        show("sdl-audio", audio)
      }
      show("sdl-video-init", videoEnd - videoStart)
      show("window", window)
      show("context", context)
      if (opened == 0) {
        show("first-frame", frameEnd - contextEnd)
        show("of-it-swap", frameSwap)
        exit
      }
      show("shaders", shaders)
      show("renderer-rest", shadersEnd - contextEnd - shaders)
      show("cleared-frame", cleared)
      show("pacing-sleep", paced)
      start = clearedEnd > shadersEnd ? clearedEnd : shadersEnd
      show("first-game-frame", frameEnd - start - (paced - clearedSleep))
      show("of-it-atlas-upload", upload)
      show("of-it-draw-calls", draws)
      show("of-it-swap", frameSwap)
    }' "$1"
}

median() { sort -n | awk '{v[NR] = $1} END {printf "%.1f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# The programs in the order of every round: the game, the other build's game if one is given,
# and the bare window; each with its label and whether its first swap is its first frame.
labels=(game)
programs=("$binary")
anySwap=(0)
if [ -n "$other" ]; then
  labels+=(other)
  programs+=("$other/quillfern")
  anySwap+=(0)
fi
labels+=(bare)
programs+=("$work/bare")
anySwap+=(1)

mkdir -p "$work/config"
for i in "${!labels[@]}"; do
  launch "${programs[$i]}" "${anySwap[$i]}" "$work/warm-${labels[$i]}"
done

# Each round starts with the next program, so none always follows the same one: a program
# started just after another has gone finds the display still clearing up after it.
total() { awk '$1 == "total" {print $2}' "$1"; }
count="${#labels[@]}"
for run in $(seq "$runs"); do
  line="run $(printf '%2d' "$run"):"
  for turn in $(seq 0 $(( count - 1 ))); do
    i=$(( (run + turn) % count ))
    log="$work/${labels[$i]}-$run"
    sleep 0.2
    launch "${programs[$i]}" "${anySwap[$i]}" "$log"
    steps "$log.all" > "$log.steps"
    line+="$(printf ' %s %6.1f ms' "${labels[$i]}" "$(total "$log.steps")")"
  done
  echo "$line"
done

# The median of one step over the runs of one program, or - where it has no such step.
stepMedian() {
  if grep -q "^$2 " "$work/$1-1.steps"; then
    cat "$work/$1"-[0-9]*.steps | awk -v step="$2" '$1 == step {print $2}' | median
  else
    echo -
  fi
}

echo "first drawn frame, median of $runs runs in alternation ($(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)):"
bare="$(stepMedian bare total)"
for label in "${labels[@]}"; do
  [ "$label" = bare ] && continue
  time="$(stepMedian "$label" total)"
  printf '  %-5s %7s ms, %.2f times the bare window (%s ms)\n' "$label" "$time" "$(echo "$time / $bare" | bc -l)" "$bare"
done
echo "median of each step, ms (the steps' medians need not add up to the total's):"
header="$(printf '  %-20s' step)"
for label in "${labels[@]}"; do header+="$(printf ' %8s' "$label")"; done
echo "$header"
for step in $(cat "$work"/*-1.steps | awk '!seen[$1]++ {print $1}'); do
  row="$(printf '  %-20s' "$step")"
  for label in "${labels[@]}"; do row+="$(printf ' %8s' "$(stepMedian "$label" "$step")")"; done
  echo "$row"
done
