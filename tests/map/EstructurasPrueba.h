#pragma once
// What the tests of structures and walls on the map share: a visual world that keeps the objects
// it makes and the ids it is told to destroy, and structures made in a world at a point.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "base/Cuaternion.h"
#include "base/Vector3.h"
#include "world/IObjetoGrafico.h"
#include "world/Mundo.h"
#include "tests/world/ServiciosPrueba.h"

// A graphic object that keeps what it was told; its model has no animations.
class CObjetoGraficoPrueba : public IObjetoGrafico {
public:
    void PonerVisible(bool nuevo) override { visible = nuevo; }
    void PonerTransformacion(const TCuaternion& nuevaOrientacion,
                             const TVector3& nuevaPosicion) override {
        orientacion = nuevaOrientacion;
        posicion = nuevaPosicion;
    }
    void PonerAnimacion(int indice, int frameInicio, bool, float) override {
        animacion = indice;
        frame = frameInicio;
    }
    int DarIndiceAnimacion(const char*) const override { return -1; }
    int DarNumFrames(int) const override { return 0; }

    bool visible = false;
    TCuaternion orientacion;
    TVector3 posicion;
    int animacion = -1;
    int frame = 0;
};

class CEscenarioPrueba : public CEscenarioVisualPrueba {
public:
    int32_t CrearObjetoGrafico(const char*, const char*) override {
        objetos.emplace_back();
        return static_cast<int32_t>(objetos.size()) - 1;
    }
    IObjetoGrafico* DarObjetoGrafico(int32_t id) override {
        return id >= 0 && id < static_cast<int32_t>(objetos.size()) ? &objetos[id] : nullptr;
    }
    void DestruirObjetoGrafico(int32_t id) override { destruidos.push_back(id); }

    std::vector<CObjetoGraficoPrueba> objetos;
    std::vector<int32_t> destruidos;
};

// A standing structure of the world with its position and centre at the point; no list of the
// map holds it yet.
template <class T>
T* CrearEstructuraEn(CMundo* mundo, TVector2D punto) {
    T* estructura = new T;
    EXPECT_EQ(estructura->Init(mundo), 0);
    estructura->PonerPosicion3D(CrearVector3(punto.x, 0.0f, punto.z));
    estructura->PonerCentro(punto);
    estructura->PonerVida(100);
    return estructura;
}
