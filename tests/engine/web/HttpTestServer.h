/*
 * Starts a Python child process with its standard output on a pipe, and reads from that pipe the
 * port number the child prints. The constructor blocks until a number arrives or the pipe closes;
 * on failure the port stays 0 and Running() is false, so callers check that before using Url().
 * The destructor stops the child and waits for it.
 */
#pragma once

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace testsupport {

// The test HTTP server (tests/engine/web/test_server.py), started on 127.0.0.1 for the life of this
// object. Url("/ok") names one of its answers.
class HttpTestServer {
  public:
    HttpTestServer() {
        int out[2];
        if (pipe(out) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            dup2(out[1], 1);
            close(out[0]);
            close(out[1]);
            const std::string script = std::string(POTWISE_SOURCE_DIR) + "/tests/engine/web/test_server.py";
            execlp("python3", "python3", script.c_str(), static_cast<char*>(nullptr));
            // Reached only when python3 cannot be started. _exit skips the exit handlers and
            // stream buffers copied from the parent.
            _exit(127);
        }
        // The parent must drop its write end, or it would wait forever for a child that died
        // without printing a port.
        close(out[1]);
        FILE* in = fdopen(out[0], "r");
        if (in && std::fscanf(in, "%d", &m_port) != 1)
            m_port = 0;
        if (in)
            std::fclose(in);
    }
    ~HttpTestServer() {
        // The pid stays -1 when the pipe or the fork failed, and kill with -1 would signal every
        // process it may reach.
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            // Waiting collects the ended child, so no zombie process is left behind.
            waitpid(m_pid, nullptr, 0);
        }
    }
    // A copy would stop the same child twice.
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    bool Running() const { return m_port > 0; }
    int Port() const { return m_port; }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }

  private:
    pid_t m_pid = -1;
    int m_port = 0;
};

}  // namespace testsupport
