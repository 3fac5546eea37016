/*
 * Counts the fixed steps of a live run that has a ball and keeps the largest distance between the
 * ball and a recorded position. Without a reference it only counts.
 */
#include "app/StepObserver.h"

#include "ball/BallController.h"
#include "session/SessionManager.h"

#include <glm/geometric.hpp>

#include <utility>

namespace Orbvale {

StepObserver::StepObserver(SessionManager& session,
                           std::shared_ptr<const Com::Quarnel::SharedData::TrackSession> reference)
    : session(session), reference(std::move(reference)) {}

void StepObserver::FixedUpdate() {
    if (GameRun::State != GameState::GameOn || !session.GetBall()) return;
    if (reference) {
        // Steps count from 0; one the recording lacks is still counted but not measured.
        if (const auto* frame = reference->Frames.Find(steps)) {
            const Engine::Vector3 recorded{frame->PositionX, frame->PositionY, frame->PositionZ};
            const Engine::Vector3 replayed = session.GetBall()->GetTransform().GetPosition();
            maxDeviation = std::max(maxDeviation, glm::distance(recorded, replayed));
        }
    }
    ++steps;
}

}  // namespace Orbvale
