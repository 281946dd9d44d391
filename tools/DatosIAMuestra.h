#pragma once
// The AI data file of a mission's map made from the village analysis: every village of the
// loaded mission's map analysed as a load without the file would analyse it, each record keyed
// by the village's cell, in the map's order.
//
// Header only, so the generator program and the tests that compare a load's records with the
// file share it.
#include <cmath>
#include <cstdint>
#include <vector>

#include "EscritorDatosIA.h"
#include "ai/analysis/DatosIAMapa.h"
#include "map/MapaLogico.h"
#include "structures/Estructura.h"
#include "world/Ente.h"
#include "world/Mundo.h"

namespace datos_ia_muestra {

// The sample mission, and the AI data file its scenario names.
constexpr const char* kMision = "Misiones\\Romanos\\Romanos01.MSS";
constexpr const char* kFichero = "Mapas\\Romanos01\\Romanos01.ia";
// The missions whose maps' AI data files the generator writes, one for each sample map.
constexpr const char* kMisiones[] = {kMision, "Misiones\\Romanos\\Romanos02.MSS",
                                     "Misiones\\Barbaros\\Barbaros01.MSS",
                                     "Misiones\\Barbaros\\Barbaros02.MSS",
                                     "Misiones\\Egipcios\\Egipcios02.MSS"};

inline escenario_muestra::TCasillaEscrita Escrita(int32_t x, int32_t y) { return {x, y}; }

// The record as the file holds it, keyed by the cell of the village at that position. The
// regions stay out: the file holds none.
inline escenario_muestra::TPuebloIAEscrito Escrito(const TDatosIAPueblo& datos,
                                                   const TVector2D& posicion) {
    escenario_muestra::TPuebloIAEscrito escrito;
    escrito.casilla = Escrita(static_cast<int32_t>(std::floor(posicion.x)),
                              static_cast<int32_t>(std::floor(posicion.z)));
    for (int i = 0; i < kNumListasPuntosPueblo; i++) {
        for (const TPuntoCasilla& punto : datos.puntos[i]) {
            escrito.puntos[i].push_back(Escrita(punto.x, punto.y));
        }
    }
    for (int i = 0; i < kNumListasTernasPueblo; i++) {
        for (const TTernaCasillas& terna : datos.ternas[i]) {
            escrito.ternas[i].push_back({Escrita(terna.x1, terna.y1), Escrita(terna.x2, terna.y2),
                                         Escrita(terna.x3, terna.y3), terna.valor});
        }
    }
    escrito.valor1 = datos.valor1;
    escrito.valor2 = datos.valor2;
    return escrito;
}

// The village's record as the file holds it; empty without the village.
inline escenario_muestra::TPuebloIAEscrito Escrito(CMundo* mundo, const TDatosIAPueblo& datos) {
    const CEnte* pueblo = mundo->DarTablaEntes().BuscarHandle(datos.idPueblo);
    return pueblo ? Escrito(datos, pueblo->DarPosicion2D()) : escenario_muestra::TPuebloIAEscrito{};
}

// Every village of the world's map analysed, in the map's order; false when a record cannot be
// made.
inline bool AnalizarPueblos(CMundo* mundo,
                            std::vector<escenario_muestra::TPuebloIAEscrito>* registros) {
    CDatosIAMapa datos;
    // No file: every village is analysed.
    if (datos.Init(mundo, "") != 0) {
        return false;
    }
    CVectorDinamico<CEstructura*>& pueblos = mundo->DarMapa().DarPueblos();
    for (int i = 0; i < pueblos.DarNumElementos(); i++) {
        const TDatosIAPueblo* registro = datos.DarDatosPueblo(pueblos[i]->DarHandle());
        if (!registro) {
            return false;
        }
        registros->push_back(Escrito(*registro, pueblos[i]->DarPosicion2D()));
    }
    return true;
}

}  // namespace datos_ia_muestra
