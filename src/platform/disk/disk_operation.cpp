#include "platform/disk/disk_operation.h"

#include <sys/stat.h>

#include <array>
#include <memory>

#include "platform/disk/bios_disk.h"
#include "platform/disk/drives.h"
#include "platform/disk/image_file.h"
#include "platform/disk/image_journal.h"
#include "platform/disk/image_lock.h"

namespace vk::host {

namespace {

// A diskette put in a drive, or the drive table reset, ends what the running
// operation had open: the drives tell this room before they change.
const bool drive_change_hook_set = (set_drive_change_hook(end_disk_operation), true);

// What the running operation holds of one drive.
struct DriveImage {
    std::unique_ptr<ImageFile> image;  // the last one opened
    ImageName name;                    // the image (or drive) it is
    int status = DISK_OK;              // its open status
    bool opened_writing = false;       // opened for writing where it may be
    bool checked = false;              // its journal looked at this operation
    bool writing = false;              // a writing operation holds the lock
    ImageLock lock;
    ImageJournal journal;
};

// One more for any number that is not a drive (its mount is none).
std::array<DriveImage, DRIVE_COUNT + 1> drive_images;
std::function<void(const std::string&)> rollback_notice;

DriveImage& state_of(int drive) {
    const bool held = drive >= 0 && drive < DRIVE_COUNT;
    return drive_images[static_cast<std::size_t>(held ? drive : DRIVE_COUNT)];
}

bool journal_present(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// Rolls back a journal a dead writer left beside the image of drive. A
// reader (lock_held false) takes the write lock for it, and leaves a
// journal whose writer holds the lock alone.
int settle_hot_journal(int drive, bool lock_held) {
    const DriveMount& mount = drive_mount(drive);
    if (mount.kind != DriveKind::Image) return DISK_OK;
    const ImageWindow window = drive_image_window(drive);
    const std::string journal = journal_path(mount.path, window);
    if (!journal_present(journal)) return DISK_OK;
    ImageLock probe;
    if (!lock_held) {
        if (probe.acquire(drive) == DISK_IN_USE) return DISK_OK;
        // Its writer may have committed between the look and the lock.
        if (!journal_present(journal)) return DISK_OK;
    }
    bool undone = false;
    const int status = roll_back_journal(journal, mount.path, undone, window.end());
    if (status == DISK_WRITE_PROTECTED) return DISK_UNFINISHED_WRITE;
    if (status != DISK_OK) return status;
    if (undone && rollback_notice) rollback_notice(mount.path);
    return DISK_OK;
}

}  // namespace

int operation_image(int drive, bool writing, ImageFile*& image) {
    DriveImage& state = state_of(drive);
    const DriveMount& mount = drive_mount(drive);
    const bool for_writing = writing || state.writing;
    if (state.image && state.status == DISK_OK && mount.holds(state.name) && (state.opened_writing || !for_writing)) {
        image = state.image.get();
        return DISK_OK;
    }
    state.image = std::make_unique<ImageFile>();
    state.name = mount.image_name();
    image = state.image.get();
    if (!state.checked && !state.writing) {
        if (int status = settle_hot_journal(drive, false)) return state.status = status;
        state.checked = true;
    }
    state.image->set_journal(state.writing ? &state.journal : nullptr);
    state.image->set_write_lock(state.writing ? &state.lock : nullptr);
    // Under the lock no other program changes the image, so what this
    // operation reads or writes of it stays what the file holds.
    state.image->keep_bytes(state.writing);
    state.opened_writing = for_writing;
    state.status = state.image->open(drive, for_writing);
    return state.status;
}

int settle_image_journal(int drive) {
    DriveImage& state = state_of(drive);
    if (state.writing) return DISK_OK;
    const int status = settle_hot_journal(drive, false);
    state.checked = status == DISK_OK;
    return status;
}

void image_remade(int drive) {
    DriveImage& state = state_of(drive);
    state.status = DISK_OK;
    state.opened_writing = true;
}

int begin_image_write(int drive) {
    end_image_write(drive);
    DriveImage& state = state_of(drive);
    if (int status = state.lock.acquire(drive)) return status;
    if (int status = settle_hot_journal(drive, true)) {
        state.lock.release();
        return status;
    }
    state.writing = true;
    state.checked = true;
    const DriveMount& mount = drive_mount(drive);
    // The journal covers what the operation may change: one drive of an
    // HDB-DOS image, or the whole file.
    if (mount.kind == DriveKind::Image) state.journal.start(mount.path, drive_image_window(drive));
    return DISK_OK;
}

int commit_image_write(int drive) {
    DriveImage& state = state_of(drive);
    if (!state.writing) return DISK_OK;
    const int image_fd = state.image && state.image->fd() >= 0 ? state.image->fd() : -1;
    return state.journal.commit(image_fd);
}

int roll_back_image_write(int drive) {
    DriveImage& state = state_of(drive);
    if (!state.writing) return DISK_OK;
    // What is open may have a geometry the rollback undoes.
    state.image.reset();
    return state.journal.roll_back();
}

void end_image_write(int drive) {
    DriveImage& state = state_of(drive);
    state.journal.stop();
    state.lock.release();
    state.writing = false;
    state.checked = false;
    state.image.reset();
}

void end_disk_operation() {
    for (DriveImage& state : drive_images) {
        state.image.reset();
        if (!state.writing) state.checked = false;
    }
}

void set_rollback_notice(std::function<void(const std::string& image)> notice) { rollback_notice = std::move(notice); }

}  // namespace vk::host
