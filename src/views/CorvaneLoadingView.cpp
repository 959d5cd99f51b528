#include "views/CorvaneLoadingView.h"

CORVANE_IMPLEMENT_CLASS(CorvaneLoadingView, "JLDV", BaseLoadingView);

CorvaneLoadingView::CorvaneLoadingView() = default;

CorvaneLoadingView::~CorvaneLoadingView() = default;
