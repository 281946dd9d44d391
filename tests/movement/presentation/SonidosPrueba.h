#pragma once
// A game sound manager that plays nothing and writes down what is asked of it: each play at a
// map position with its volume, the stopped handles, the volumes and positions set later. Plays
// end only when a test says so. It is the emitters' manager while it lives, as the silent one is.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/gui/SonidosMudosPrueba.h"
#include "world/IGestorSonidosJuego.h"

namespace prueba {

struct TToquePrueba {
    std::string nombre;
    float x = 0.0f;
    float z = 0.0f;
    float volumen = 0.0f;
    THandleSonido handle = 0;
};

class CSonidosPrueba : public CSonidosMudosPrueba {
public:
    THandleSonido TocarNombre(const char* nombre, float volumen, uint8_t, uint8_t) override {
        return TocarEnPosicion(nombre, 0.0f, 0.0f, volumen, 0, 0);
    }
    THandleSonido TocarCodigo(uint32_t, float) override { return ++ultimo; }
    THandleSonido TocarEnPosicion(const char* nombre, float x, float z, float volumen, uint8_t,
                                  uint8_t) override {
        toques.push_back({nombre, x, z, volumen, ++ultimo});
        return ultimo;
    }
    void PonerVolumen(THandleSonido sonido, float volumen) override {
        volumenes[sonido] = volumen;
    }
    void PonerPosicion(THandleSonido sonido, float x, float z) override {
        posiciones[sonido] = {x, z};
    }
    bool HaTerminado(THandleSonido sonido) const override {
        return terminados.count(sonido) != 0;
    }
    void Parar(THandleSonido sonido) override { parados.insert(sonido); }

    // The names played, in order, and forgetting them.
    std::vector<std::string> Nombres() const {
        std::vector<std::string> nombres;
        for (const TToquePrueba& toque : toques) {
            nombres.push_back(toque.nombre);
        }
        return nombres;
    }
    void Olvidar() { toques.clear(); }
    // Plays of every kind so far, by name, at a position or by code.
    THandleSonido DarNumToques() const { return ultimo; }

    std::vector<TToquePrueba> toques;
    std::set<THandleSonido> parados;
    std::set<THandleSonido> terminados;
    std::map<THandleSonido, float> volumenes;
    std::map<THandleSonido, std::pair<float, float>> posiciones;

private:
    THandleSonido ultimo = 0;
};

}  // namespace prueba
