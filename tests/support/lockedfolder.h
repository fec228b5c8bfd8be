#pragma once
// A folder that takes no new file, for as long as the guard lives. Tests run as root, whom
// the mode bits do not stop, so the folder is made immutable (chattr +i) where the file system
// and the test's rights allow it, else it loses its write bits. locked() says whether the
// folder really refuses a new file; a test skips when it does not.

#include <QFile>
#include <QString>
#include <QTemporaryFile>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace test {

class LockedFolder {
public:
    explicit LockedFolder(const QString& dir) : m_dir(dir)
    {
        m_immutable = setImmutable(true);
        if (!m_immutable) {
            m_mode = QFile::permissions(dir);
            QFile::setPermissions(dir, m_mode & ~(QFile::WriteOwner | QFile::WriteUser
                                                  | QFile::WriteGroup | QFile::WriteOther));
        }
        QTemporaryFile probe(dir + QStringLiteral("/probe-XXXXXX"));
        m_locked = !probe.open();
    }
    ~LockedFolder()
    {
        if (m_immutable)
            setImmutable(false);
        else
            QFile::setPermissions(m_dir, m_mode);
    }
    LockedFolder(const LockedFolder&) = delete;
    LockedFolder& operator=(const LockedFolder&) = delete;

    bool locked() const { return m_locked; }

private:
    bool setImmutable(bool on) const
    {
        const int fd = ::open(QFile::encodeName(m_dir).constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    QString m_dir;
    bool m_immutable = false;
    bool m_locked = false;
    QFile::Permissions m_mode;
};

} // namespace test
