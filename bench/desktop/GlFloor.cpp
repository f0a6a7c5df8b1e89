// The least a GL program needs on this machine: a window like the game's with one trivial shader
// drawn for a second. What the game's own memory and frame time are measured against.
// bench_gl_floor [WIDTHxHEIGHT]: prints the median frame time (clear, one full-screen triangle,
// present, finish) as the game logs its own.

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <initializer_list>
#include <utility>
#include <vector>

// Opens a hidden window with an OpenGL 3.3 core context, draws one triangle over the whole of it
// for 60 frames and prints the median time of the last 50. The size is 540x960 unless an argument
// such as 1280x720 gives another. Bad arguments end with status 2 and a missing video driver or
// context with 1, which the benchmark that runs this program takes as a failed run.
int main(int argc, char** argv) {
    int width = 540, height = 960;
    if (argc > 1 && std::sscanf(argv[1], "%dx%d", &width, &height) != 2) {
        std::fprintf(stderr, "usage: bench_gl_floor [WIDTHxHEIGHT]\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "no video: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                          height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    // A window that could not be made gives a null context too, so the single check below covers
    // both failures.
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "no GL context: %s\n", SDL_GetError());
        return 1;
    }
    // Corners come from the vertex number alone, with no vertex buffer: 0 gives (-1, -1), 1 gives
    // (3, -1) and 2 gives (-1, 3), a triangle that covers the whole -1 to 1 square.
    const char* vertex =
        "#version 330 core\n"
        "void main() {\n"
        "    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));\n"
        "    gl_Position = vec4(p, 0.0, 1.0);\n"
        "}\n";
    const char* fragment =
        "#version 330 core\n"
        "out vec4 colour;\n"
        "void main() { colour = vec4(gl_FragCoord.xy / 1000.0, 0.5, 1.0); }\n";
    GLuint program = glCreateProgram();
    for (auto [kind, source] :
         {std::pair{GL_VERTEX_SHADER, vertex}, std::pair{GL_FRAGMENT_SHADER, fragment}}) {
        GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        // Only marks the shader for deletion; it lives on while attached to the program.
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    // A core profile draws nothing without a bound vertex array, even when no attributes are read.
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glViewport(0, 0, width, height);
    std::vector<double> times;
    auto last = std::chrono::steady_clock::now();
    for (int frame = 0; frame < 60; ++frame) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(program);
        glBindVertexArray(vao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        SDL_GL_SwapWindow(window);
        // Waits until the drawing is really done, so the time taken next includes it.
        glFinish();
        auto now = std::chrono::steady_clock::now();
        // The first ten frames are left out as warm-up, but last still moves on with them, so
        // frame 10 is timed from the end of frame 9.
        if (frame >= 10) times.push_back(std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    }
    std::sort(times.begin(), times.end());
    std::printf("Frame times over %zu frames: median %.2f ms\n", times.size(), times[times.size() / 2]);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
