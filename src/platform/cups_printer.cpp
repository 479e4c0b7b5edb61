#include "platform/cups_printer.h"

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

#include "platform/cups_library.h"
#include "platform/printer_queue_state.h"
#include "platform/printer_text.h"

namespace zrk::platform {

namespace {

using Clock = std::chrono::steady_clock;

// The signals that end the program belong to the main thread, which saves
// and restores the terminal; a broken spooler connection must not kill it.
sigset_t signalsKeptFromSender() {
  sigset_t set;
  sigemptyset(&set);
  for (const int s : {SIGHUP, SIGTERM, SIGINT, SIGQUIT, SIGPIPE}) sigaddset(&set, s);
  return set;
}

bool succeeded(ipp_status_t status) { return status <= IPP_STATUS_OK_EVENTS_COMPLETE; }

int linesOf(std::string_view text) {
  int lines = 0;
  for (const char c : text) lines += c == '\n' ? 1 : 0;
  return lines == 0 && !text.empty() ? 1 : lines;
}

enum class Work { Look, Job, LineJob, SendLines, Stop };

// What a caller learns of its work; shared with the sender under its mutex.
struct Outcome {
  bool done = false;
  bool taken = false;
  bool cancelled = false;  // the caller stopped waiting before it began
  int critical = kNoCriticalError;
};

}  // namespace

// The thread that talks to the spooler, and the queue that feeds it. The
// library, the connection, the destination and its info, the queue's state
// and the gathered lines belong to the sender alone; the caller sees the
// status byte, whether the queue is raw, a line failure and the counts.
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
    join();
    dropConnection();
  }

  // Null when the queue is full. A line handed over before the queue's
  // state is known is `tentative`: printed only if the look ahead of it
  // finds the printer ready, else dropped as if it had not been ready at
  // the capture.
  std::shared_ptr<Outcome> push(Work work, PrintJob job, bool tentative = false) {
    std::lock_guard lock(mutex_);
    if (queue_.size() >= options_.maxWaitingJobs && work != Work::Stop) return nullptr;
    auto outcome = std::make_shared<Outcome>();
    queue_.push_back({work, std::move(job), outcome, tentative});
    wake_.notify_all();
    return outcome;
  }

  // Whether the work was done; the wait ends when the spooler took nothing
  // for `limit` (work queued before that it did take restarts the bound).
  // Work not begun by then is left undone.
  bool wait(Outcome& outcome, std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    for (;;) {
      const std::uint64_t takenSoFar = taken_;
      if (!finished_.wait_for(lock, limit, [&] { return outcome.done || taken_ != takenSoFar; })) break;
      if (outcome.done) return true;
    }
    outcome.cancelled = true;
    return false;
  }
  bool taken(const Outcome& outcome) {
    std::lock_guard lock(mutex_);
    return outcome.done && outcome.taken;
  }
  int critical(const Outcome& outcome) {
    std::lock_guard lock(mutex_);
    return outcome.critical;
  }

  bool waitIdle(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return finished_.wait_for(lock, limit, [&] { return queue_.empty() && !working_; });
  }
  bool busy() {
    std::lock_guard lock(mutex_);
    return !queue_.empty() || working_ || !gatheredEmpty_;
  }

  // Gives up what still waits: the request under way fails at once, the
  // rest is counted as not printed.
  void abandon() {
    abandon_ = true;
    std::lock_guard lock(fdMutex_);
    if (fd_ >= 0) shutdown(fd_, SHUT_RDWR);
  }
  void join() {
    {
      std::lock_guard lock(mutex_);
      quit_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

  std::uint8_t status() const { return status_.load(); }
  // Whether a look at the queue has been answered (or given up on) yet.
  bool known() const { return known_.load(); }
  // The caller stopped waiting for an answer: the spooler is not ready as
  // far as anyone knows, until a look says otherwise.
  void unanswered() {
    status_.store(kPrinterNotReady);
    known_.store(true);
  }
  bool raw() const { return raw_.load(); }
  // The failure of a line since the last call: kNoCriticalError for none,
  // 0 for a line the spooler did not take, else the critical error.
  int takeLineFailure() { return lineFailure_.exchange(kNoCriticalError); }
  int unprintedPages() const {
    const int perPage = options_.linesPerPage < 1 ? 1 : options_.linesPerPage;
    return unprintedPages_ + (unprintedLines_ + perPage - 1) / perPage;
  }

 private:
  struct Item {
    Work work;
    PrintJob job;
    std::shared_ptr<Outcome> outcome;
    bool tentative = false;
  };

  void run() {
    const sigset_t blocked = signalsKeptFromSender();
    pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
    pthread_setname_np(pthread_self(), "zrk-printer");
    for (;;) {
      Item item;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return !queue_.empty() || quit_; });
        if (queue_.empty()) break;
        item = std::move(queue_.front());
        queue_.pop_front();
        // Work whose caller stopped waiting before it began is left undone;
        // at the end it counts as not printed.
        if (item.outcome->cancelled) {
          if (ending_ || abandon_) countUnprinted(item);
          continue;
        }
        working_ = true;
      }
      const auto [taken, critical] = carryOut(item);
      {
        std::lock_guard lock(mutex_);
        working_ = false;
        gatheredEmpty_ = gatherer_.empty();
        item.outcome->done = true;
        item.outcome->taken = taken;
        item.outcome->critical = critical;
        if (taken) ++taken_;
      }
      finished_.notify_all();
    }
  }

  struct Result {
    bool taken;
    int critical;
  };

  Result carryOut(Item& item) {
    if (abandon_) {
      countUnprinted(item);
      return {false, kNoCriticalError};
    }
    switch (item.work) {
      case Work::Look:
        look();
        return {queueState_.found, kNoCriticalError};
      case Work::Job:
        return job(item.job);
      case Work::LineJob:
        if (item.tentative && !(reachable() && status_.load() == kPrinterReady)) return {false, kNoCriticalError};
        return lineJob(item.job);
      case Work::SendLines:
        return {sendGathered(), kNoCriticalError};
      case Work::Stop:
        ending_ = true;
        return {sendGathered(), kNoCriticalError};
    }
    return {true, kNoCriticalError};
  }

  void countUnprinted(const Item& item) {
    if (item.work == Work::Job) unprintedPages_ += item.job.pages();
    if (item.work == Work::LineJob) ++unprintedLines_;
    if (item.work == Work::Stop || item.work == Work::SendLines) loseGathered();
  }

  void loseGathered() {
    if (!gatherer_.empty()) unprintedLines_ += linesOf(gatherer_.takeRest());
  }

  // The library, loaded on first need: a program that never prints never
  // maps it.
  const CupsLibrary* library() {
    if (!libraryTried_) {
      library_ = loadCupsLibrary(options_.library.c_str());
      libraryTried_ = true;
    }
    return library_;
  }

  // The kept connection, or a new one bounded in connecting and in every
  // read: the library's shared connection would wait a minute on a hung
  // spooler.
  http_t* connection() {
    if (http_ == nullptr && library() != nullptr) {
      const int ms = static_cast<int>(options_.requestTimeout.count());
      http_ = library_->httpConnect2(library_->cupsServer(), library_->ippPort(), nullptr, AF_UNSPEC,
                                     library_->cupsEncryption(), 1, ms, nullptr);
      if (http_ != nullptr) {
        library_->httpSetTimeout(http_, ms / 1000.0, nullptr, nullptr);
        std::lock_guard lock(fdMutex_);
        fd_ = library_->httpGetFd(http_);
      }
    }
    return http_;
  }

  void dropDestination() {
    if (info_ != nullptr) library_->cupsFreeDestInfo(info_);
    if (dest_ != nullptr) library_->cupsFreeDests(1, dest_);
    info_ = nullptr;
    dest_ = nullptr;
  }

  void dropConnection() {
    if (library_ == nullptr) return;
    dropDestination();
    if (http_ == nullptr) return;
    {
      std::lock_guard lock(fdMutex_);
      fd_ = -1;
    }
    library_->httpClose(http_);
    http_ = nullptr;
  }

  // A request that failed on a connection kept from before, quickly, met a
  // spooler that closed it (restarted, or idle too long): worth one more try
  // on a new connection. A slow failure is a spooler that does not answer.
  bool worthRetry(bool reused, Clock::time_point start) const {
    return reused && !abandon_ && Clock::now() - start < options_.requestTimeout / 2;
  }

  QueueState stateOf(const cups_dest_t& dest) const {
    const auto option = [&](const char* name) {
      const char* value = library_->cupsGetOption(name, dest.num_options, dest.options);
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

  void setState(QueueState state) {
    queueState_ = std::move(state);
    status_.store(readinessByte(queueState_));
    raw_.store(queueState_.found && isRawQueue(queueState_));
    known_.store(true);
  }

  // The default destination looked up afresh on the kept connection; its
  // info is kept while the destination stays the same.
  void look() {
    for (int attempt = 0; attempt < 2; ++attempt) {
      const bool reused = http_ != nullptr;
      const auto start = Clock::now();
      http_t* http = connection();
      cups_dest_t* dest = http != nullptr ? library_->cupsGetNamedDest(http, nullptr, nullptr) : nullptr;
      if (dest != nullptr) {
        const bool same = dest_ != nullptr && std::string(dest_->name) == dest->name;
        if (!same && info_ != nullptr) {
          library_->cupsFreeDestInfo(info_);
          info_ = nullptr;
        }
        if (dest_ != nullptr) library_->cupsFreeDests(1, dest_);
        dest_ = dest;
        setState(stateOf(*dest));
        return;
      }
      dropConnection();
      if (!worthRetry(reused, start)) break;
    }
    setState({});
  }

  // One job of one document; when cupsFinishDestDocument returns OK the
  // spooler holds all the bytes.
  bool submit(const void* data, std::size_t size, const char* format, const JobTicket& ticket, bool asText) {
    for (int attempt = 0; attempt < 2; ++attempt) {
      const bool reused = http_ != nullptr && dest_ != nullptr;
      const auto start = Clock::now();
      if (dest_ == nullptr) look();
      if (dest_ == nullptr) return false;
      if (info_ == nullptr) info_ = library_->cupsCopyDestInfo(http_, dest_);
      int id = 0;
      bool created = false;
      if (info_ != nullptr) {
        cups_option_t* options = nullptr;
        int count = 0;
        if (asText)
          for (const TextJobOption& o : textJobOptions(ticket.width))
            count = library_->cupsAddOption(o.name, o.value, count, &options);
        created = succeeded(
            library_->cupsCreateDestJob(http_, dest_, info_, &id, ticket.title.c_str(), count, options));
        library_->cupsFreeOptions(count, options);
      }
      if (!created) {
        dropConnection();
        if (worthRetry(reused, start)) continue;
        return false;
      }
      const bool sent =
          library_->cupsStartDestDocument(http_, dest_, info_, id, ticket.title.c_str(), format, 0, nullptr, 1) ==
              HTTP_STATUS_CONTINUE &&
          library_->cupsWriteRequestData(http_, static_cast<const char*>(data), size) == HTTP_STATUS_CONTINUE &&
          succeeded(library_->cupsFinishDestDocument(http_, dest_, info_));
      if (!sent) dropConnection();
      return sent;
    }
    return false;
  }

  bool submitText(const std::string& text, const JobTicket& ticket) {
    if (!printsSomething(text)) return true;
    return submit(text.data(), text.size(), CUPS_FORMAT_TEXT, ticket, true);
  }

  // The spooler is worth asking: at the end, one that did not answer the
  // last time is not asked again, the program would only wait on it.
  bool reachable() {
    if (library() == nullptr) return false;
    if (dest_ == nullptr && !(ending_ && lookedOnce_)) look();
    lookedOnce_ = true;
    return dest_ != nullptr;
  }

  // What a failed request leaves: the state looked up afresh (a failure
  // that took the whole timeout is a spooler that does not answer), and the
  // critical error when the queue reports no paper.
  int failed(Clock::time_point start) {
    if (Clock::now() - start < options_.requestTimeout / 2 && !abandon_) {
      look();
    } else {
      setState({});
    }
    return reportsPaperOut(queueState_.reasons) ? kPrinterOutOfPaperError : 0;
  }

  bool sendGathered() {
    if (gatherer_.empty()) return true;
    const auto start = Clock::now();
    const std::string page = gatherer_.peek();
    if (reachable() && submitText(page, gatheredTicket_)) {
      gatherer_.takeRest();
      return true;
    }
    failed(start);
    if (ending_ || abandon_) loseGathered();
    return false;
  }

  Result job(const PrintJob& job) {
    const auto start = Clock::now();
    bool ok = reachable();
    if (ok && !raw_) sendGathered();  // the times of a page go before the next job
    if (ok) ok = raw_ ? submit(job.bytes.data(), job.bytes.size(), CUPS_FORMAT_RAW, job.ticket, false)
                      : submitText(plainTextOf(job), job.ticket);
    if (ok) return {true, kNoCriticalError};
    const int critical = failed(start);
    if (ending_ || abandon_) unprintedPages_ += job.pages();
    return {false, critical};
  }

  Result lineJob(const PrintJob& job) {
    const auto start = Clock::now();
    bool ok = reachable();
    if (ok && raw_) {
      ok = submit(job.bytes.data(), job.bytes.size(), CUPS_FORMAT_RAW, job.ticket, false);
    } else if (ok) {
      gatheredTicket_ = job.ticket;
      for (const std::string& page : gatherer_.add(plainTextOf(job))) ok = submitText(page, job.ticket) && ok;
    }
    if (ok) return {true, kNoCriticalError};
    lineFailure_.store(failed(start));
    if (ending_) ++unprintedLines_;
    dropWaitingLines();
    return {false, kNoCriticalError};
  }

  // After a line failed, the lines waiting behind it would meet the same
  // spooler, one timeout each: they are dropped (and told as one failure).
  void dropWaitingLines() {
    std::lock_guard lock(mutex_);
    std::erase_if(queue_, [&](Item& item) {
      if (item.work != Work::LineJob) return false;
      if (ending_) ++unprintedLines_;
      item.outcome->done = true;
      return true;
    });
  }

  const CupsPrinterOptions options_;
  std::thread thread_;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable finished_;
  std::deque<Item> queue_;
  bool working_ = false;
  bool quit_ = false;
  std::uint64_t taken_ = 0;  // work the spooler took so far
  bool gatheredEmpty_ = true;

  std::atomic<std::uint8_t> status_ = kPrinterNotReady;
  std::atomic<bool> known_ = false;
  std::atomic<bool> raw_ = false;
  std::atomic<int> lineFailure_ = kNoCriticalError;
  std::atomic<bool> abandon_ = false;
  std::mutex fdMutex_;
  int fd_ = -1;

  // The sender's own.
  bool libraryTried_ = false;
  const CupsLibrary* library_ = nullptr;
  http_t* http_ = nullptr;
  cups_dest_t* dest_ = nullptr;
  cups_dinfo_t* info_ = nullptr;
  QueueState queueState_;
  PageGatherer gatherer_;
  JobTicket gatheredTicket_;
  bool ending_ = false;
  bool lookedOnce_ = false;
  // Read by the caller once the thread has ended.
  int unprintedPages_ = 0;
  int unprintedLines_ = 0;
};

CupsPrinter::CupsPrinter(DeviceErrors& errors, CupsPrinterOptions options)
    : errors_(errors), options_(std::move(options)) {}

CupsPrinter::~CupsPrinter() {
  // Bytes written and never ended still reach the printer.
  if (!pending().empty() && !finished_) endJob();
  finish();
}

CupsPrinter::Sender& CupsPrinter::sender() {
  if (!sender_) sender_ = std::make_unique<Sender>(options_);
  return *sender_;
}

bool CupsPrinter::handOver(PrintJob job) {
  if (finished_) return false;
  const bool earlierLineFailed = job.line && tookLineFailure();
  if (job.empty()) return !earlierLineFailed;
  const bool line = job.line;
  const bool tentative = line && !sender().known();
  const std::shared_ptr<Outcome> outcome = sender().push(line ? Work::LineJob : Work::Job, std::move(job), tentative);
  if (!outcome) return false;  // the spooler has not taken the work before this for a while
  if (line) return !earlierLineFailed;
  if (!sender_->wait(*outcome, options_.requestTimeout + options_.waitMargin)) {
    sender_->unanswered();
    return false;
  }
  const int critical = sender_->critical(*outcome);
  if (critical != kNoCriticalError && critical != 0) errors_.record(critical);
  return sender_->taken(*outcome);
}

bool CupsPrinter::tookLineFailure() {
  if (!sender_) return false;
  const int code = sender_->takeLineFailure();
  if (code == kNoCriticalError) return false;
  if (code != 0) errors_.record(code);
  return true;
}

bool CupsPrinter::sendGatheredLines() {
  if (!sender_) return true;
  if (finished_) return false;
  const std::shared_ptr<Outcome> outcome = sender_->push(Work::SendLines, {});
  const bool sent = outcome && sender_->wait(*outcome, options_.requestTimeout + options_.waitMargin) && sender_->taken(*outcome);
  return !tookLineFailure() && sent;
}

std::uint8_t CupsPrinter::status() {
  if (finished_) return kPrinterNotReady;  // nothing is printed after the end
  const std::shared_ptr<Outcome> outcome = sender().push(Work::Look, {});
  if (!outcome) return kPrinterNotReady;
  if (!sender_->wait(*outcome, options_.requestTimeout + options_.waitMargin)) {
    sender_->unanswered();
    return kPrinterNotReady;
  }
  return sender_->status();
}

std::uint8_t CupsPrinter::lastStatus() {
  if (!sender_) return kPrinterNotReady;
  // While the first look is under way a line is handed over all the same:
  // that look decides whether it is printed.
  return sender_->known() ? sender_->status() : kPrinterReady;
}

void CupsPrinter::lookSoon() {
  if (!finished_) sender().push(Work::Look, {});
}

bool CupsPrinter::takesCommands() { return sender_ && sender_->raw(); }

bool CupsPrinter::holdsWork() { return sender_ && sender_->busy(); }

bool CupsPrinter::settle(std::chrono::milliseconds limit) { return !sender_ || sender_->waitIdle(limit); }

int CupsPrinter::finish() {
  if (finished_) return 0;
  finished_ = true;
  if (!sender_) return 0;
  const std::shared_ptr<Outcome> outcome = sender_->push(Work::Stop, {});
  if (!sender_->wait(*outcome, options_.requestTimeout)) sender_->abandon();
  sender_->join();
  return sender_->unprintedPages();
}

}  // namespace zrk::platform
