// The stand-in movie clips under "movies\", where the game looks for them.
#include "tools/databuild.h"
#include "tools/movie_clips.h"
#include "tools/smacker_writer.h"

namespace {

void BuildMovies(const databuild::Context& context) {
    for (const auto* list : {&movies::Clips(), &movies::FlightClips()}) {
        for (const movies::ClipSpec& spec : *list) {
            databuild::WriteFile(context.Out(std::string("movies\\") + spec.fileName),
                                 smk::EncodeSmacker(movies::MakeClip(spec)));
        }
    }
}

} // namespace

ZAN_DATA_STEP("60-movies", BuildMovies);
