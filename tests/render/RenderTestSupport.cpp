/*
 * Registers the two test classes with their codes and parents.
 */
#include "RenderTestSupport.h"

CORVANE_IMPLEMENT_CLASS(RenderTest::HoldStream, "THLD", IO::Stream);
CORVANE_IMPLEMENT_CLASS(RenderTest::TextLoader, "TTXL", Resources::StreamResourceLoader);
