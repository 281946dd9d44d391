#pragma once
// A recording stand-in for the cinematic player's source: it hands over blocks from memory in
// the order a file holds them, can hold the reader back, and keeps the calls it was given and
// the blocks not given back. The blocks of the sample cinematic fill it as the file does.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine3d/scenery/FuenteCinematica.h"
#include "../tools/CinematicaMuestra.h"

namespace prueba {

using Bytes = std::vector<uint8_t>;

// What the recording source hands over and what it was asked: blocks by kind in file order
// (none: the reader gave up on it), and whether the reader has finished the request.
struct TGuion {
    std::optional<int32_t> numBloques = 1;  // none: the file gave no header
    std::deque<std::optional<Bytes>> texturas;
    std::deque<std::optional<Bytes>> objetos;
    std::deque<std::optional<Bytes>> animaciones;
    bool listo = true;
    bool fallarInit = false;
    std::vector<std::string> llamadas;
    std::set<uint8_t*> prestados;
};

inline TGuion* guion = nullptr;

class CFuentePrueba : public IFuenteCinematica {
public:
    ~CFuentePrueba() override { delete[] cabecera; }

    int32_t Init(const char* fichero) override {
        guion->llamadas.push_back(std::string("Init ") + fichero);
        pedido = BLOQUE_CABECERA;
        return guion->fallarInit ? 1 : 0;
    }
    void PreloadBloque(ETipoBloque tipo) override {
        guion->llamadas.push_back("Pedir " + std::to_string(tipo));
        pedido = tipo;
    }
    bool LastBloqueRead() override { return pedido >= 0 && guion->listo; }
    bool CanReadBloque() override { return pedido < 0; }
    TBloque DarLastRead() override {
        const int32_t tipo = pedido;
        pedido = -1;
        if (tipo == BLOQUE_CABECERA) {
            if (!guion->numBloques) {
                return {tipo, nullptr, 0};
            }
            cabecera = new uint8_t[16]();
            return {tipo, cabecera, 16};
        }
        auto& cola = tipo == BLOQUE_TEXTURAS ? guion->texturas
                     : tipo == BLOQUE_OBJETOS ? guion->objetos
                                              : guion->animaciones;
        if (cola.empty() || !cola.front()) {
            if (!cola.empty()) {
                cola.pop_front();
            }
            return {tipo, nullptr, 0};
        }
        const Bytes bytes = *cola.front();
        cola.pop_front();
        auto* datos = new uint8_t[bytes.size() + 1];
        std::memcpy(datos, bytes.data(), bytes.size());
        guion->prestados.insert(datos);
        return {tipo, datos, uint32_t(bytes.size())};
    }
    void FreeData(void* datos) override {
        auto* bytes = static_cast<uint8_t*>(datos);
        EXPECT_EQ(guion->prestados.erase(bytes), 1u);
        delete[] bytes;
    }
    void ActivarLecturaAsincrona() override { guion->llamadas.push_back("Fondo"); }
    void DesactivarLecturaAsincrona() override { guion->llamadas.push_back("PrimerPlano"); }
    bool DarNumBloques(int32_t* n) override {
        if (!cabecera) {
            return false;
        }
        *n = *guion->numBloques;
        return true;
    }

private:
    int32_t pedido = -1;
    uint8_t* cabecera = nullptr;
};

inline IFuenteCinematica* CrearFuentePrueba() { return new CFuentePrueba(); }

// The sample cinematic's blocks.
inline void GuionMuestra(TGuion& g) {
    const cinematica_muestra::TBloquesMuestra bloques = cinematica_muestra::BloquesMuestra();
    g.numBloques = int32_t(bloques.animaciones.size());
    g.texturas = {bloques.texturas};
    g.objetos = {bloques.objetos};
    g.animaciones.assign(bloques.animaciones.begin(), bloques.animaciones.end());
}

}  // namespace prueba
