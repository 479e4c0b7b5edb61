#include "platform/cups_printer.h"

#ifndef ZRK_HAVE_CUPS
#error "ZRK prints through libcups: install libcups2-dev (scripts/install-deps.sh)"
#endif

#include <cups/cups.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "platform/printer_queue_state.h"
#include "platform/printer_text.h"

namespace zrk::platform {

enum class CupsPrinter::Work { Job, LineJob, SendLines, Refresh };

namespace {

constexpr const char* kJobTitle = "ZRK";

struct CloseConnection {
  void operator()(http_t* http) const { httpClose(http); }
};
struct FreeDestination {
  void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
struct FreeDestinationInfo {
  void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
};
using Connection = std::unique_ptr<http_t, CloseConnection>;
using Destination = std::unique_ptr<cups_dest_t, FreeDestination>;
using DestinationInfo = std::unique_ptr<cups_dinfo_t, FreeDestinationInfo>;

// The signals that end the program belong to the main thread, which saves
// and restores the terminal; a broken spooler connection must not kill it.
sigset_t signalsKeptFromSender() {
  sigset_t set;
  sigemptyset(&set);
  for (const int s : {SIGHUP, SIGTERM, SIGINT, SIGQUIT, SIGPIPE}) sigaddset(&set, s);
  return set;
}

bool succeeded(ipp_status_t status) { return status <= IPP_STATUS_OK_EVENTS_COMPLETE; }

QueueState stateOf(const cups_dest_t& dest) {
  const auto option = [&](const char* name) {
    const char* value = cupsGetOption(name, dest.num_options, dest.options);
    return std::string(value ? value : "");
  };
  QueueState queue;
  queue.found = true;
  queue.state = std::atoi(option("printer-state").c_str());
  queue.accepting = option("printer-is-accepting-jobs") == "true";
  queue.makeAndModel = option("printer-make-and-model");
  queue.reasons = option("printer-state-reasons");
  return queue;
}

}  // namespace

// The thread that talks to the spooler, and the queue that feeds it. Only
// the counters, the status byte and the pending failure are shared with the
// caller's thread; the connection, the destination and the gathered lines
// belong to the sender alone.
class CupsPrinter::Sender {
 public:
  explicit Sender(const CupsPrinterOptions& options) : options_(options), gatherer_(options.linesPerPage) {
    // The thread starts with these signals blocked, not just blocks them
    // first thing: no signal can reach it in between.
    const sigset_t blocked = signalsKeptFromSender();
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &blocked, &previous);
    thread_ = std::thread([this] { run(); });
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  }

  ~Sender() {
    {
      std::lock_guard lock(mutex_);
      queue_.push_back({Work::SendLines, {}, ++handed_});
      stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }

  // The number of the queued work, 0 when the queue is full.
  std::uint64_t push(Work work, PrintJob job) {
    std::lock_guard lock(mutex_);
    if (queue_.size() >= options_.maxWaitingJobs) return 0;
    queue_.push_back({work, std::move(job), ++handed_});
    wake_.notify_all();
    return handed_;
  }

  bool waitUntilDone(std::uint64_t number, std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return finished_.wait_for(lock, limit, [&] { return done_ >= number; });
  }

  std::uint8_t status() const { return status_.load(); }
  int takeFailure() { return failure_.exchange(kNoCriticalError); }

 private:
  struct Item {
    Work work;
    PrintJob job;
    std::uint64_t number;
  };

  void run() {
    const sigset_t blocked = signalsKeptFromSender();
    pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
    pthread_setname_np(pthread_self(), "zrk-printer");
    refresh();
    while (true) {
      Item item;
      {
        std::unique_lock lock(mutex_);
        const auto due = lastRefresh_ + options_.refreshInterval;
        wake_.wait_until(lock, due, [&] { return !queue_.empty() || stopping_; });
        if (queue_.empty() && stopping_) break;
        // Jobs that keep coming do not hold the state back.
        const bool refreshDue = !stopping_ && std::chrono::steady_clock::now() >= due;
        if (queue_.empty() || refreshDue) {
          lock.unlock();
          if (refreshDue) refresh();
          continue;
        }
        item = std::move(queue_.front());
        queue_.pop_front();
      }
      if (!carryOut(item)) fail();
      finish(item.number);
    }
  }

  void finish(std::uint64_t number) {
    {
      std::lock_guard lock(mutex_);
      done_ = number;
    }
    finished_.notify_all();
  }

  bool carryOut(Item& item) {
    switch (item.work) {
      case Work::Refresh:
        refresh();
        return true;
      case Work::SendLines:
        return sendGatheredLines();
      case Work::Job:
      case Work::LineJob:
        return print(item.job);
    }
    return true;
  }

  // A connection of our own, bounded in connecting and in every read: the
  // library's shared connection would wait a minute on a hung spooler.
  Connection connect() const {
    const int ms = static_cast<int>(options_.requestTimeout.count());
    Connection http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, ms, nullptr));
    if (http) httpSetTimeout(http.get(), ms / 1000.0, nullptr, nullptr);
    return http;
  }

  // The default destination, looked up afresh; also updates the status.
  Destination lookUp(http_t* http) {
    Destination dest(http ? cupsGetNamedDest(http, nullptr, nullptr) : nullptr);
    queueState_ = dest ? stateOf(*dest) : QueueState{};
    status_.store(readinessByte(queueState_));
    lastRefresh_ = std::chrono::steady_clock::now();
    return dest;
  }

  void refresh() {
    const Connection http = connect();
    lookUp(http.get());
  }

  bool print(const PrintJob& job) {
    // At the end, a spooler that did not answer the last time is not asked
    // again: the program would wait on it once more for nothing.
    if (stopping_ && !queueState_.found) return false;
    const Connection http = connect();
    const Destination dest = lookUp(http.get());
    if (!dest) return false;
    if (isRawQueue(queueState_)) {
      const bool gatheredSent = gatherer_.empty() || submitText(http.get(), dest.get(), gatherer_.takeRest());
      return submit(http.get(), dest.get(), job.bytes.data(), job.bytes.size(), CUPS_FORMAT_RAW) && gatheredSent;
    }
    const std::string text = plainTextOf(job);
    if (job.line) {
      bool sent = true;
      for (const std::string& page : gatherer_.add(text)) sent = submitText(http.get(), dest.get(), page) && sent;
      return sent;
    }
    const bool gatheredSent = gatherer_.empty() || submitText(http.get(), dest.get(), gatherer_.takeRest());
    return submitText(http.get(), dest.get(), text) && gatheredSent;
  }

  bool sendGatheredLines() {
    if (gatherer_.empty()) return true;
    const std::string page = gatherer_.takeRest();
    if (stopping_ && !queueState_.found) return false;
    const Connection http = connect();
    const Destination dest = lookUp(http.get());
    return dest && submitText(http.get(), dest.get(), page);
  }

  bool submitText(http_t* http, cups_dest_t* dest, const std::string& text) {
    if (!printsSomething(text)) return true;
    return submit(http, dest, text.data(), text.size(), CUPS_FORMAT_TEXT);
  }

  // One job of one document; when cupsFinishDestDocument returns OK the
  // spooler holds all the bytes.
  bool submit(http_t* http, cups_dest_t* dest, const void* data, std::size_t size, const char* format) {
    const DestinationInfo info(cupsCopyDestInfo(http, dest));
    if (!info) return false;
    int id = 0;
    if (!succeeded(cupsCreateDestJob(http, dest, info.get(), &id, kJobTitle, 0, nullptr))) return false;
    if (cupsStartDestDocument(http, dest, info.get(), id, kJobTitle, format, 0, nullptr, 1) != HTTP_STATUS_CONTINUE)
      return false;
    if (cupsWriteRequestData(http, static_cast<const char*>(data), size) != HTTP_STATUS_CONTINUE) return false;
    return succeeded(cupsFinishDestDocument(http, dest, info.get()));
  }

  // Records the failure for the caller's thread and drops the jobs that
  // waited behind it. At the end, the gathered lines go too.
  void fail() {
    int none = kNoCriticalError;
    failure_.compare_exchange_strong(none, criticalCodeForFailedJob(queueState_));
    {
      std::lock_guard lock(mutex_);
      std::erase_if(queue_, [](const Item& item) { return item.work == Work::Job || item.work == Work::LineJob; });
    }
    if (stopping_) gatherer_.takeRest();
  }

  const CupsPrinterOptions options_;
  std::thread thread_;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable finished_;
  std::deque<Item> queue_;
  std::uint64_t handed_ = 0;
  std::uint64_t done_ = 0;
  std::atomic<bool> stopping_ = false;

  std::atomic<std::uint8_t> status_ = kPrinterNotReady;
  std::atomic<int> failure_ = kNoCriticalError;

  // The sender's own.
  QueueState queueState_;
  PageGatherer gatherer_;
  std::chrono::steady_clock::time_point lastRefresh_{};
};

CupsPrinter::CupsPrinter(DeviceErrors& errors, CupsPrinterOptions options)
    : errors_(errors), sender_(std::make_unique<Sender>(options)) {}

CupsPrinter::~CupsPrinter() {
  // Bytes written and never ended still reach the printer.
  if (!current_.empty()) hand(Work::Job, std::exchange(current_, PrintJob{}));
}

void CupsPrinter::append(std::span<const std::uint8_t> bytes, bool isCommand) {
  collectFailure();
  current_.append(bytes, isCommand);
}

bool CupsPrinter::endJob() {
  collectFailure();
  return current_.empty() || hand(Work::Job, std::exchange(current_, PrintJob{}));
}

bool CupsPrinter::endLineJob() {
  collectFailure();
  return current_.empty() || hand(Work::LineJob, std::exchange(current_, PrintJob{}));
}

bool CupsPrinter::sendGatheredLines() {
  collectFailure();
  return hand(Work::SendLines, {});
}

std::uint8_t CupsPrinter::status() {
  collectFailure();
  return sender_->status();
}

bool CupsPrinter::settle(std::chrono::milliseconds limit) {
  const std::uint64_t number = sender_->push(Work::Refresh, {});
  const bool settled = number != 0 && sender_->waitUntilDone(number, limit);
  collectFailure();
  return settled;
}

bool CupsPrinter::hand(Work work, PrintJob job) {
  job.line = work == Work::LineJob;
  if (sender_->push(work, std::move(job)) != 0) return true;
  // The spooler has not taken the jobs before this one for a while.
  errors_.record(kPrinterGeneralFailure);
  return false;
}

void CupsPrinter::collectFailure() {
  const int code = sender_->takeFailure();
  if (code != kNoCriticalError) errors_.record(code);
}

}  // namespace zrk::platform
