// A file layer for SQLite that makes writes fail on demand, as a full disk,
// a file that refuses writes or a failing disk would, without a mount or a
// root-only file attribute; or that gives the files a disk with only so much
// room, on which what fits within a file's present size is still written.
// While an object lives it is the engine's default file layer: every
// connection opened from then on goes through it and behaves as the
// system's own layer, except for the files under the folder it was given
// while it is armed. It counts the syncs of those files too.
#pragma once

#include <sqlite3.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace test_support {

class WriteFaultVfs {
public:
    // folder: only files whose path begins with it are touched.
    explicit WriteFaultVfs(std::string folder) : m_folder(std::move(folder))
    {
        m_real = sqlite3_vfs_find(nullptr);
        m_vfs = *m_real;
        m_vfs.zName = "hv_write_fault";
        m_vfs.pAppData = this;
        m_vfs.szOsFile = static_cast<int>(sizeof(File)) + m_real->szOsFile;
        m_vfs.xOpen = &WriteFaultVfs::Open;
        // The system's layer keeps its own state behind its own object.
        m_vfs.xDelete = [](sqlite3_vfs *v, const char *name, int syncDir) {
            auto *self = static_cast<WriteFaultVfs *>(v->pAppData);
            const int rc = self->m_real->xDelete(self->m_real, name, syncDir);
            if (rc == SQLITE_OK && self->InFolder(name))
                self->Resized(name, 0);
            return rc;
        };
        m_vfs.xAccess = [](sqlite3_vfs *v, const char *name, int flags, int *out) {
            sqlite3_vfs *real = static_cast<WriteFaultVfs *>(v->pAppData)->m_real;
            return real->xAccess(real, name, flags, out);
        };
        m_vfs.xFullPathname = [](sqlite3_vfs *v, const char *name, int n, char *out) {
            sqlite3_vfs *real = static_cast<WriteFaultVfs *>(v->pAppData)->m_real;
            return real->xFullPathname(real, name, n, out);
        };
        m_methods.iVersion = 3;
        m_methods.xClose = &Close;
        m_methods.xRead = [](sqlite3_file *p, void *buf, int n, sqlite3_int64 at) {
            return Real(p)->pMethods->xRead(Real(p), buf, n, at);
        };
        m_methods.xWrite = [](sqlite3_file *p, const void *buf, int n, sqlite3_int64 at) {
            if (const int code = Of(p)->owner->Refusal(Of(p), at + n); code != SQLITE_OK)
                return code;
            const int rc = Real(p)->pMethods->xWrite(Real(p), buf, n, at);
            if (rc == SQLITE_OK)
                Of(p)->owner->Grown(Of(p), at + n);
            return rc;
        };
        m_methods.xTruncate = [](sqlite3_file *p, sqlite3_int64 size) {
            if (const int code = Of(p)->owner->Refusal(Of(p), size); code != SQLITE_OK)
                return code;
            const int rc = Real(p)->pMethods->xTruncate(Real(p), size);
            if (rc == SQLITE_OK && Of(p)->inFolder)
                Of(p)->owner->Resized(Of(p)->path, size);
            return rc;
        };
        m_methods.xSync = [](sqlite3_file *p, int flags) {
            if (Of(p)->inFolder)
                Of(p)->owner->m_syncs.fetch_add(1);
            return Real(p)->pMethods->xSync(Real(p), flags);
        };
        m_methods.xFileSize = [](sqlite3_file *p, sqlite3_int64 *size) {
            return Real(p)->pMethods->xFileSize(Real(p), size);
        };
        m_methods.xLock = [](sqlite3_file *p, int level) { return Real(p)->pMethods->xLock(Real(p), level); };
        m_methods.xUnlock = [](sqlite3_file *p, int level) {
            return Real(p)->pMethods->xUnlock(Real(p), level);
        };
        m_methods.xCheckReservedLock = [](sqlite3_file *p, int *out) {
            return Real(p)->pMethods->xCheckReservedLock(Real(p), out);
        };
        m_methods.xFileControl = [](sqlite3_file *p, int op, void *arg) {
            return Real(p)->pMethods->xFileControl(Real(p), op, arg);
        };
        m_methods.xSectorSize = [](sqlite3_file *p) { return Real(p)->pMethods->xSectorSize(Real(p)); };
        m_methods.xDeviceCharacteristics = [](sqlite3_file *p) {
            return Real(p)->pMethods->xDeviceCharacteristics(Real(p));
        };
        {
            m_methods.xShmMap = [](sqlite3_file *p, int page, int size, int extend, void volatile **out) {
                return Real(p)->pMethods->xShmMap(Real(p), page, size, extend, out);
            };
            m_methods.xShmLock = [](sqlite3_file *p, int offset, int n, int flags) {
                return Real(p)->pMethods->xShmLock(Real(p), offset, n, flags);
            };
            m_methods.xShmBarrier = [](sqlite3_file *p) { Real(p)->pMethods->xShmBarrier(Real(p)); };
            m_methods.xShmUnmap = [](sqlite3_file *p, int deleteFlag) {
                return Real(p)->pMethods->xShmUnmap(Real(p), deleteFlag);
            };
        }
        {
            // A layer without memory mapping reads through xRead.
            m_methods.xFetch = [](sqlite3_file *p, sqlite3_int64 at, int n, void **out) {
                if (Real(p)->pMethods->iVersion < 3) {
                    *out = nullptr;
                    return SQLITE_OK;
                }
                return Real(p)->pMethods->xFetch(Real(p), at, n, out);
            };
            m_methods.xUnfetch = [](sqlite3_file *p, sqlite3_int64 at, void *ptr) {
                if (Real(p)->pMethods->iVersion < 3)
                    return SQLITE_OK;
                return Real(p)->pMethods->xUnfetch(Real(p), at, ptr);
            };
        }
        m_registered = sqlite3_vfs_register(&m_vfs, 1) == SQLITE_OK;
    }
    ~WriteFaultVfs()
    {
        if (m_registered)
            sqlite3_vfs_unregister(&m_vfs);
        // The system's layer is the default again.
        sqlite3_vfs_register(m_real, 1);
    }
    WriteFaultVfs(const WriteFaultVfs &) = delete;
    WriteFaultVfs &operator=(const WriteFaultVfs &) = delete;

    bool Registered() const { return m_registered; }

    // Every write (and truncation) of the folder's files fails with code
    // (SQLITE_FULL, SQLITE_READONLY, SQLITE_IOERR_WRITE) until Disarm.
    void FailWrites(int code) { m_writeError.store(code); }
    // Database files of the folder opened from now on open for reading
    // only, as the system opens a file it may not write.
    void OpenReadOnly(bool on) { m_readOnlyOpen.store(on); }
    void Disarm()
    {
        m_writeError.store(SQLITE_OK);
        m_readOnlyOpen.store(false);
    }
    // The folder's files may grow by `bytes` in all from now on, as on a
    // disk with that much free: a write that would grow a file beyond that
    // fails as a full disk fails it, while one within the file's present
    // size goes through. What a file gives back (shrunk or deleted) is free
    // again.
    void LimitRoom(int64_t bytes)
    {
        std::lock_guard lock(m_roomMutex);
        m_room = bytes;
    }
    void UnlimitRoom() { LimitRoom(kUnlimited); }
    int64_t RoomLeft() const
    {
        std::lock_guard lock(m_roomMutex);
        return m_room;
    }
    // Writes refused so far.
    int RefusedWrites() const { return m_refused.load(); }
    // The times the engine waited for the disk to hold what it wrote to the
    // folder's files (its syncs) so far.
    int Syncs() const { return m_syncs.load(); }

private:
    static constexpr int64_t kUnlimited = -1;

    struct File {
        sqlite3_file base;  // must come first: the engine sees this
        WriteFaultVfs *owner;
        bool inFolder;
        const char *path;   // the engine keeps it until the file is closed
        sqlite3_file *real; // right behind this struct
    };

    bool InFolder(const char *path) const
    {
        return path != nullptr && std::strncmp(path, m_folder.c_str(), m_folder.size()) == 0;
    }
    // end: where the file would end after the write.
    int Refusal(const File *f, sqlite3_int64 end)
    {
        int code = f->inFolder ? m_writeError.load() : SQLITE_OK;
        if (code == SQLITE_OK && f->inFolder && f->path != nullptr) {
            std::lock_guard lock(m_roomMutex);
            const int64_t size = m_sizes[f->path];
            if (m_room != kUnlimited && end > size && end - size > m_room)
                code = SQLITE_FULL;
        }
        if (code != SQLITE_OK)
            m_refused.fetch_add(1);
        return code;
    }
    void Grown(const File *f, sqlite3_int64 end)
    {
        if (!f->inFolder || f->path == nullptr)
            return;
        std::lock_guard lock(m_roomMutex);
        int64_t &size = m_sizes[f->path];
        if (end > size) {
            if (m_room != kUnlimited)
                m_room -= end - size;
            size = end;
        }
    }
    void Resized(const char *path, sqlite3_int64 now)
    {
        if (path == nullptr)
            return;
        std::lock_guard lock(m_roomMutex);
        int64_t &size = m_sizes[path];
        if (m_room != kUnlimited)
            m_room += size - now;
        size = now;
    }
    static File *Of(sqlite3_file *file) { return reinterpret_cast<File *>(file); }
    static sqlite3_file *Real(sqlite3_file *file) { return Of(file)->real; }

    static int Open(sqlite3_vfs *vfs, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags)
    {
        auto *self = static_cast<WriteFaultVfs *>(vfs->pAppData);
        File *f = Of(file);
        f->base.pMethods = nullptr;
        f->owner = self;
        f->inFolder = self->InFolder(name);
        f->path = name;
        f->real = reinterpret_cast<sqlite3_file *>(f + 1);
        if (f->inFolder && self->m_readOnlyOpen.load() && (flags & SQLITE_OPEN_MAIN_DB) &&
            (flags & SQLITE_OPEN_READWRITE)) {
            flags &= ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            flags |= SQLITE_OPEN_READONLY;
        }
        int realOutFlags = 0;
        const int rc = self->m_real->xOpen(self->m_real, name, f->real, flags, &realOutFlags);
        if (outFlags)
            *outFlags = realOutFlags;
        if (f->real->pMethods == nullptr)
            return rc;
        f->base.pMethods = &self->m_methods;
        sqlite3_int64 size = 0;
        if (rc == SQLITE_OK && f->inFolder && name != nullptr &&
            f->real->pMethods->xFileSize(f->real, &size) == SQLITE_OK) {
            std::lock_guard lock(self->m_roomMutex);
            self->m_sizes[name] = size;
        }
        return rc;
    }
    static int Close(sqlite3_file *p)
    {
        sqlite3_file *real = Real(p);
        const int rc = real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
        p->pMethods = nullptr;
        return rc;
    }

    std::string m_folder;
    sqlite3_vfs *m_real = nullptr;
    sqlite3_vfs m_vfs{};
    // One table for every file: the wrappers forward to each file's own.
    sqlite3_io_methods m_methods{};
    bool m_registered = false;
    std::atomic<int> m_writeError{SQLITE_OK};
    std::atomic<bool> m_readOnlyOpen{false};
    std::atomic<int> m_refused{0};
    std::atomic<int> m_syncs{0};
    mutable std::mutex m_roomMutex;
    int64_t m_room = kUnlimited;
    // The folder's files as they grew through this layer, by path.
    std::map<std::string, int64_t> m_sizes;
};

} // namespace test_support
