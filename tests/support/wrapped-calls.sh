#!/bin/sh
# Checks that every GL and GLU function the game's library calls is wrapped:
#   wrapped-calls.sh LIBRARY WRAPPED...
# A call left out would go unseen by the tests that look for GL calls after SDL_Quit.
library=$1
shift
missing=0
for call in $(nm --undefined-only "$library" | awk '{ print $NF }' | grep -E '^glu?[A-Z]' | sort -u); do
    case " $* " in
        *" $call "*) ;;
        *) echo "not wrapped in tests/support/GlFaults.cpp and QUOLT_WRAPPED_CALLS: $call"; missing=1 ;;
    esac
done
exit $missing
