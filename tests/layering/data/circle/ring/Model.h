#pragma once

// Model.cpp includes the view and View.cpp the model: a circle of two units.
class CModel;
