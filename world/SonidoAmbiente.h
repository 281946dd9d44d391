#pragma once
// A looping positional sound of the mission: its name, the points it sounds at and its volume.
#include <cstdint>

#include "base/GestorMemoria.h"
#include "base/Vector3.h"

constexpr int kLongitudNombreSonidoAmbiente = 256;

struct TSonidoAmbiente {
    TSonidoAmbiente() = default;
    ~TSonidoAmbiente() { Liberar(puntos); }
    TSonidoAmbiente(const TSonidoAmbiente&) = delete;
    TSonidoAmbiente& operator=(const TSonidoAmbiente&) = delete;

    char nombre[kLongitudNombreSonidoAmbiente] = {};
    TVector3* puntos = nullptr;  // numPuntos of them, taken with Reservar
    int32_t numPuntos = 0;
    float volumen = 1.0f;
};
