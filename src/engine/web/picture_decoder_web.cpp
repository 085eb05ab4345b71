// The browser's picture decoder: no worker threads. Queued pictures are decoded a few a frame
// (each call to takeFinished spends a few milliseconds on them), so a scene full of new pictures
// comes in over some frames while the old one goes on; a picture needed now is decoded at once.
// The class keeps the desktop's fields for its threads, unused here.
#pragma clang diagnostic ignored "-Wunused-private-field"

#include <SDL.h>
#include <SDL_image.h>
#include <emscripten.h>

#include <algorithm>

#include "engine/render/picture_decoder.h"

namespace eng {
namespace {
constexpr double kBudgetMs = 6;  // of a 16.7 ms frame
}  // namespace

PictureDecoder::Job::~Job() {
  if (surface) SDL_FreeSurface(surface);
}

PictureDecoder::PictureDecoder(int threads) {
  (void)threads;
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

PictureDecoder::~PictureDecoder() = default;

PictureDecoder::JobPtr PictureDecoder::submit(const std::string& assetPath,
                                              const std::string& fullPath) {
  auto job = std::make_shared<Job>();
  job->assetPath = assetPath;
  job->fullPath = fullPath;
  queue_.push_back(job);
  return job;
}

std::vector<PictureDecoder::JobPtr> PictureDecoder::takeFinished() {
  const double start = emscripten_get_now();
  while (!queue_.empty() && (done_.empty() || emscripten_get_now() - start < kBudgetMs)) {
    JobPtr job = std::move(queue_.front());
    queue_.pop_front();
    decode(*job);
    job->done = true;
    done_.push_back(std::move(job));
  }
  std::vector<JobPtr> out;
  out.swap(done_);
  return out;
}

void PictureDecoder::wait(const JobPtr& job) {
  if (job->done) return;
  auto queued = std::find(queue_.begin(), queue_.end(), job);
  if (queued != queue_.end()) queue_.erase(queued);
  decode(*job);
  job->done = true;
  done_.push_back(job);
}

void PictureDecoder::decode(Job& job) { job.surface = IMG_Load(job.fullPath.c_str()); }

void PictureDecoder::run() {}

}  // namespace eng
