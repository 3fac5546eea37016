/*
 * Wraps libpq so that statements take typed binary values and give back typed binary rows.
 * PostgresValues collects parameters, PostgresConnection::Run prepares the SQL on first use and
 * executes it, and PostgresRows owns the result and decodes its fields. Results pass through
 * Checked, which turns failures into exceptions whose type tells the caller whether another try
 * makes sense.
 */
#include "service/storage/PostgresConnection.h"

#include <libpq-fe.h>

#include <bit>
#include <cstring>
#include <utility>

namespace Orbvale::Service::Storage {

namespace {

// The type oids of the server's catalogue (pg_type), fixed since its first release.
constexpr unsigned BoolType = 16;
constexpr unsigned ByteaType = 17;
// Times travel under this type too, as their tick counts.
constexpr unsigned BigintType = 20;
constexpr unsigned TextType = 25;
constexpr unsigned DoubleType = 701;

constexpr int BinaryFormat = 1;

// The wire's byte order is big-endian.
std::vector<char> BigEndian(std::uint64_t value) {
    std::vector<char> bytes(8);
    // Fills from the last byte backwards: 258 (0x0102) becomes six zero bytes, then 1, then 2.
    for (int at = 7; at >= 0; --at, value >>= 8) bytes[at] = static_cast<char>(value & 0xFF);
    return bytes;
}

std::uint64_t FromBigEndian(std::span<const std::uint8_t> bytes) {
    std::uint64_t value = 0;
    for (const std::uint8_t byte : bytes) value = value << 8 | byte;
    return value;
}

// libpq ends its messages with a line break, which would otherwise land inside the exception's
// text.
std::string Trimmed(const char* message) {
    std::string text = message ? message : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

}  // namespace

// The three vectors run in parallel: index 0 in each describes $1, index 1 describes $2, and so
// on.
void PostgresValues::Push(unsigned type, std::vector<char> bytes, bool null) {
    types.push_back(type);
    buffers.push_back(std::move(bytes));
    nulls.push_back(null);
}

PostgresValues& PostgresValues::Add(std::int64_t value) {
    Push(BigintType, BigEndian(static_cast<std::uint64_t>(value)));
    return *this;
}

PostgresValues& PostgresValues::Add(double value) {
    Push(DoubleType, BigEndian(std::bit_cast<std::uint64_t>(value)));
    return *this;
}

PostgresValues& PostgresValues::Add(bool value) {
    Push(BoolType, {static_cast<char>(value ? 1 : 0)});
    return *this;
}

PostgresValues& PostgresValues::Add(std::string_view text) {
    Push(TextType, std::vector<char>(text.begin(), text.end()));
    return *this;
}

PostgresValues& PostgresValues::Add(std::span<const std::uint8_t> bytes) {
    Push(ByteaType, std::vector<char>(bytes.begin(), bytes.end()));
    return *this;
}

// Ids are sent as bytea, so a missing id is added with AddNullBytes.
PostgresValues& PostgresValues::Add(const Guid& id) {
    const auto bytes = id.ToByteArray();
    return Add(std::span<const std::uint8_t>(bytes));
}

PostgresValues& PostgresValues::AddNullBytes() {
    Push(ByteaType, {}, true);
    return *this;
}

// A NULL still carries the bigint type, so a statement prepared with a number or time in this
// place accepts it unchanged.
PostgresValues& PostgresValues::AddNullInteger() {
    Push(BigintType, {}, true);
    return *this;
}

PostgresRows::PostgresRows(pg_result* rows) : result(rows) {}

PostgresRows::~PostgresRows() {
    if (result) PQclear(result);
}

// The source is left with null, so the result is cleared once, by its new owner.
PostgresRows::PostgresRows(PostgresRows&& other) noexcept
    : result(std::exchange(other.result, nullptr)) {}

int PostgresRows::Count() const {
    return PQntuples(result);
}

std::int64_t PostgresRows::Changed() const {
    const char* changed = PQcmdTuples(result);
    // libpq gives an empty string for commands that have no row count; that reads as 0.
    return changed && *changed ? std::stoll(changed) : 0;
}

bool PostgresRows::IsNull(int row, int column) const {
    return PQgetisnull(result, row, column) != 0;
}

// A size of 0 accepts any length. The span points into the result and is valid only while this
// object lives, so Text and Blob copy out of it. Asking Int for a 4-byte integer column throws
// instead of decoding it wrongly.
std::span<const std::uint8_t> PostgresRows::Field(int row, int column, std::size_t size) const {
    if (IsNull(row, column)) throw StorageError("A stored value that may not be empty is empty");
    const auto length = static_cast<std::size_t>(PQgetlength(result, row, column));
    if (size != 0 && length != size) {
        throw StorageError("A stored value is " + std::to_string(length) + " bytes, not " +
                           std::to_string(size));
    }
    return {reinterpret_cast<const std::uint8_t*>(PQgetvalue(result, row, column)), length};
}

std::int64_t PostgresRows::Int(int row, int column) const {
    return static_cast<std::int64_t>(FromBigEndian(Field(row, column, 8)));
}

double PostgresRows::Real(int row, int column) const {
    return std::bit_cast<double>(FromBigEndian(Field(row, column, 8)));
}

bool PostgresRows::Bool(int row, int column) const {
    return Field(row, column, 1)[0] != 0;
}

std::string PostgresRows::Text(int row, int column) const {
    const auto bytes = Field(row, column, 0);
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

Bytes PostgresRows::Blob(int row, int column) const {
    const auto bytes = Field(row, column, 0);
    return {bytes.begin(), bytes.end()};
}

Guid PostgresRows::Id(int row, int column) const {
    return Guid(Field(row, column, Guid::Size).first<Guid::Size>());
}

DateTime PostgresRows::Time(int row, int column) const {
    return DateTime(Int(row, column),
                    Com::Quarnel::PackrelToolbox::Serialization::DateTimeKind::Utc);
}

PostgresConnection::PostgresConnection(const std::string& url)
    : connection(PQconnectdb(url.c_str())) {
    // libpq returns null only when it is out of memory; a failed connection is still an object
    // that must be finished. That happens here because the destructor does not run when a
    // constructor throws, and the reason is copied first because its text belongs to the
    // connection.
    if (!connection || PQstatus(connection) != CONNECTION_OK) {
        const std::string reason = connection ? Trimmed(PQerrorMessage(connection)) : "no memory";
        if (connection) PQfinish(connection);
        throw StorageError("Cannot reach the PostgreSQL database: " + reason);
    }
    // Every statement answers with warnings on the server's log, not on the service's.
    PQsetNoticeProcessor(
        connection, [](void*, const char*) {}, nullptr);
}

PostgresConnection::~PostgresConnection() {
    PQfinish(connection);
}

bool PostgresConnection::IsUsable() const {
    return PQstatus(connection) == CONNECTION_OK;
}

PostgresRows PostgresConnection::Checked(pg_result* result) {
    // Takes ownership before anything can throw, so a failed result is cleared as well.
    PostgresRows rows(result);
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return rows;
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const std::string code = state ? state : "";
    const std::string message = "PostgreSQL: " + Trimmed(result ? PQresultErrorMessage(result)
                                                                : PQerrorMessage(connection));
    // These SQLSTATE codes are serialization failure and deadlock, and below them unique
    // violation. They get types of their own because PostgresStore runs the work again for them
    // and not for other errors.
    if (code == "40001" || code == "40P01") throw PostgresConflict(message);
    if (code == "23505") throw PostgresKeyTaken(message);
    throw StorageError(message);
}

void PostgresConnection::Execute(const char* sql) {
    Checked(PQexec(connection, sql));
}

// The SQL text is the cache key and the types are sent only at the first prepare. Later calls with
// the same text must therefore add values of the same types in the same order.
PostgresRows PostgresConnection::Run(std::string_view sql, const PostgresValues& values) {
    std::string key(sql);
    auto found = prepared.find(key);
    if (found == prepared.end()) {
        std::string name = "s" + std::to_string(prepared.size());
        Checked(PQprepare(connection, name.c_str(), key.c_str(),
                          static_cast<int>(values.types.size()), values.types.data()));
        // Recorded only after the server accepted the statement, so a failed prepare leaves no
        // entry behind.
        found = prepared.emplace(std::move(key), std::move(name)).first;
    }
    const auto count = values.buffers.size();
    std::vector<const char*> pointers(count);
    std::vector<int> lengths(count);
    std::vector<int> formats(count, BinaryFormat);
    for (std::size_t at = 0; at < count; ++at) {
        // An empty value still needs a pointer that is not null, or it reads as NULL.
        pointers[at] = values.nulls[at]
                           ? nullptr
                           : (values.buffers[at].empty() ? "" : values.buffers[at].data());
        lengths[at] = static_cast<int>(values.buffers[at].size());
    }
    // The last argument asks for binary results, which the decoding in PostgresRows depends on.
    return Checked(PQexecPrepared(connection, found->second.c_str(), static_cast<int>(count),
                                  pointers.data(), lengths.data(), formats.data(), BinaryFormat));
}

}  // namespace Orbvale::Service::Storage
