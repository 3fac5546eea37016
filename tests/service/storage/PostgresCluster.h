#pragma once

#include "engine/support/TemporaryFolder.h"
#include "toolbox/serialization/Guid.h"

#include <fcntl.h>
#include <glob.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Orbvale::Service::Testing {

// An id's 16 bytes in hexadecimal, for SQL literals.
inline std::string Hex(const Com::Quarnel::PackrelToolbox::Serialization::Guid& id) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string hex;
    for (const std::uint8_t byte : id.ToByteArray()) {
        hex += Digits[byte >> 4];
        hex += Digits[byte & 15];
    }
    return hex;
}

// A throw-away PostgreSQL cluster of the test program's own: made by initdb in a temporary
// folder and served by pg_ctl on a Unix socket in it (no TCP port, so programs running side by
// side never meet), stopped and removed when the program ends. One per program: each test takes
// a fresh database in it.
class PostgresCluster {
public:
    // The program's cluster, started on first use; nothing when the server's programs are not
    // installed (Reason() says what is missing).
    static PostgresCluster* Shared() {
        static const std::unique_ptr<PostgresCluster> cluster = Start(false);
        return cluster.get();
    }
    // A cluster that syncs every commit to disk as a production server does, for measurements.
    static PostgresCluster* Durable() {
        static const std::unique_ptr<PostgresCluster> cluster = Start(true);
        return cluster.get();
    }
    static std::string Reason() {
        return "the PostgreSQL server programs (initdb, pg_ctl under /usr/lib/postgresql/*/bin) "
               "are not installed: scripts/setup installs them";
    }

    ~PostgresCluster() { RunTool("pg_ctl", {"stop", "-D", Data(), "-m", "immediate", "-w"}); }
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    // A new, empty database; its URL.
    std::string NewDatabase() {
        static std::atomic<int> made{0};
        const std::string name =
            "store_" + std::to_string(::getpid()) + "_" + std::to_string(++made);
        Execute("postgres", "CREATE DATABASE " + name);
        return Url(name);
    }
    std::string Url(const std::string& database) const {
        return "postgresql:///" + database + "?host=" + folder.Path().string() + "&user=postgres";
    }
    // Runs fixed SQL on a database from outside the store.
    void Execute(const std::string& database, const std::string& sql) const {
        PGconn* connection = PQconnectdb(Url(database).c_str());
        PGresult* result = PQexec(connection, sql.c_str());
        const bool done =
            PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
        const std::string error = PQerrorMessage(connection);
        PQclear(result);
        PQfinish(connection);
        if (!done) throw std::runtime_error("PostgreSQL: " + error);
    }
    // The first value of the first row a query gives, as text; empty when it gives none.
    std::string Query(const std::string& database, const std::string& sql) const {
        PGconn* connection = PQconnectdb(Url(database).c_str());
        PGresult* result = PQexec(connection, sql.c_str());
        std::string value;
        if (PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) > 0) {
            value = PQgetvalue(result, 0, 0);
        }
        PQclear(result);
        PQfinish(connection);
        return value;
    }
    static std::string DatabaseOf(const std::string& url) {
        const auto start = url.find(":///") + 4;
        return url.substr(start, url.find('?') - start);
    }

private:
    explicit PostgresCluster(std::filesystem::path binaries) : bin(std::move(binaries)) {}

    static std::unique_ptr<PostgresCluster> Start(bool durable) {
        glob_t found{};
        std::vector<std::string> folders;
        if (::glob("/usr/lib/postgresql/*/bin/pg_ctl", 0, nullptr, &found) == 0) {
            for (std::size_t at = 0; at < found.gl_pathc; ++at)
                folders.emplace_back(found.gl_pathv[at]);
        }
        ::globfree(&found);
        if (folders.empty()) return nullptr;
        // The newest version installed.
        std::sort(folders.begin(), folders.end());
        std::unique_ptr<PostgresCluster> cluster(
            new PostgresCluster(std::filesystem::path(folders.back()).parent_path()));
        cluster->Init(durable);
        return cluster;
    }

    std::string Data() const { return (folder.Path() / "data").string(); }

    void Init(bool durable) {
        // The server refuses to run as root: it runs as its own system user then.
        if (::geteuid() == 0) {
            const passwd* user = ::getpwnam("postgres");
            if (!user) throw std::runtime_error("no postgres user to run the test cluster as");
            owner = user->pw_uid;
            group = user->pw_gid;
            if (::chown(folder.Path().c_str(), owner, group) != 0) {
                throw std::runtime_error("cannot hand the test cluster's folder to postgres");
            }
        }
        if (RunTool("initdb", {"-D", Data(), "-U", "postgres", "--auth=trust", "--no-sync", "-E",
                               "UTF8", "--locale=C"}) != 0) {
            throw std::runtime_error("initdb failed for the test cluster");
        }
        // The server's own durability is not under test: without fsync the tests run faster.
        const std::string settings =
            "-c listen_addresses='' -k " + folder.Path().string() + " -c max_connections=300" +
            (durable ? " -c shared_buffers=512MB"
                     : " -c fsync=off -c synchronous_commit=off -c full_page_writes=off");
        if (RunTool("pg_ctl", {"start", "-D", Data(), "-w", "-l",
                               (folder.Path() / "server.log").string(), "-o", settings}) != 0) {
            throw std::runtime_error("the test cluster did not start; see its server.log");
        }
    }

    // Runs one of the server's programs, as its own user when this process is root; its exit
    // status.
    int RunTool(const std::string& tool, const std::vector<std::string>& arguments) const {
        const std::string program = (bin / tool).string();
        const pid_t child = ::fork();
        if (child == 0) {
            if (::geteuid() == 0 && (::setgid(group) != 0 || ::setuid(owner) != 0)) ::_exit(126);
            std::vector<char*> argv{const_cast<char*>(program.c_str())};
            for (const std::string& argument : arguments)
                argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, STDOUT_FILENO);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    }

    const std::filesystem::path bin;
    Engine::Testing::TemporaryFolder folder;
    uid_t owner = 0;
    gid_t group = 0;
};

}  // namespace Orbvale::Service::Testing
