// One operation on the diskette images: from one key read to the next, or
// one command of the command-line tool. The image of a drive is opened and
// recognised at the operation's first diskette call and stays open until
// the operation ends, so each sector call costs one read or write of the
// file. An operation that writes an image takes its write lock first and
// writes through a rollback journal (image_journal.h); it commits, rolls
// back or ends only through the calls below. While it holds the lock, the
// bytes it has read or written are read again from memory
// (image_memory.h).
//
// A journal beside an image is looked at once, when an operation first
// opens the image. It is hot when no process holds the image's write lock:
// its writer died part way. Only a holder of the lock rolls it back (a
// reader takes the lock for that moment, and reads on without rolling back
// when another process holds it).
#pragma once

#include <functional>
#include <string>

namespace vk::host {

class ImageFile;

// The image of drive for the running operation, opened at its first call
// (for writing when writing is asked or the drive is being written). Its
// open status: DISK_OK, or one of ImageFile::open's, or
// DISK_UNFINISHED_WRITE for a hot journal that cannot be rolled back.
// image is set even on failure (its is_new() and path() tell what is
// there), and stays valid until the operation ends.
int operation_image(int drive, bool writing, ImageFile*& image);
// Format has remade the image: it is recognised afresh and open.
void image_remade(int drive);

// Looks at the journal beside the image of drive now, as an operation's
// first call does, and rolls back a dead writer's: what start-up does, so
// that the user learns of it on the first screen. DISK_OK, or
// DISK_UNFINISHED_WRITE, or the status of the rollback that failed.
int settle_image_journal(int drive);

// Begins an operation that writes the image of drive: takes its write lock
// without waiting, rolls back a journal a dead writer left, and starts the
// journal of this operation. DISK_OK; DISK_IN_USE when another program
// writes the image; the rollback's failure status otherwise (nothing taken).
int begin_image_write(int drive);
// Makes everything written since the begin or the last commit final, and
// starts the journal afresh; the lock stays. DISK_OK or the status of the
// flush that failed (then nothing is final yet).
int commit_image_write(int drive);
// Puts the image back as it was at the begin or the last commit.
int roll_back_image_write(int drive);
// Releases the write lock (after a commit or a rollback) and closes the
// image.
void end_image_write(int drive);

// Ends the running operation: every image that is not being written is
// closed, and the next operation opens and recognises it afresh.
void end_disk_operation();

// Called when an operation's first look at an image found a dead writer's
// journal and rolled it back; each program tells its user so.
void set_rollback_notice(std::function<void(const std::string& image)> notice);

}  // namespace vk::host
