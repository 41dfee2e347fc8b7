#pragma once

namespace rt {
class KeyValueStore;
}  // namespace rt

// The record "RatingsDone": how often a rating was asked for, and "isDone", which ends the prompts for
// good. Read afresh each time, so that a record written by anyone else counts at once.
class RatingRecord {
  public:
    static constexpr const char* kRecord = "RatingsDone";

    explicit RatingRecord(rt::KeyValueStore& store) : store_(store) {}

    bool done() const;
    // "isDone" set to the text "true", saved at once.
    void markDone();
    // One more asking, saved at once; the count with it.
    int countShown();

  private:
    rt::KeyValueStore& store_;
};
