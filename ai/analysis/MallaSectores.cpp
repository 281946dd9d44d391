/*
 * Decides whether neighbouring sectors can be walked between and records the answer as bits in
 * their link bytes. For each variant asked for, one passage test moves both sector centres to a
 * passable cell close by, then asks the path search, confined to the area of the two sectors, for
 * a way between those cells. PonerPaso has to set the step beforehand, because centres, cross
 * searches and areas are all measured with it.
 */
#include "ai/analysis/MallaSectores.h"

#include <algorithm>

#include "base/Vector2D.h"
#include "map/BusquedaCamino.h"
#include "world/IPantallaCarga.h"

namespace {

// Indexed by TVarianteEnlace, so the order must follow that enum.
constexpr const char* kNombresVariantes[kNumVariantesEnlace] = {"Camino", "Bosque", "Orilla",
                                                                  "BosqueOrilla"};

TVector2D PuntoDeCasilla(const TCasilla& casilla) {
    return CrearVector2D(static_cast<float>(casilla.x), static_cast<float>(casilla.y));
}

void PonerBit(uint8_t* enlaces, uint8_t bit, bool enlazado) {
    *enlaces = enlazado ? *enlaces | bit : *enlaces & static_cast<uint8_t>(~bit);
}

}  // namespace

const char* DarNombreVariante(int variante) {
    return variante >= 0 && variante < kNumVariantesEnlace ? kNombresVariantes[variante] : "???";
}

// With step 6 and celdaMin.x at 10, column 2 gives 10 + 12 + 3 = 25, inside the sector's cells 22
// to 27. The sector indices are not checked against the grid.
TCasilla CMallaSectores::DarCentroSector(int32_t columna, int32_t fila) const {
    return TCasilla{celdaMin.x + columna * paso + medioPaso, celdaMin.y + fila * paso + medioPaso};
}

void CMallaSectores::PonerPaso(int32_t nuevoPaso) {
    paso = nuevoPaso;
    medioPaso = paso / 2;
    pasoFloat = static_cast<float>(paso);
    pasoPar = paso % 2 == 0;
}

bool CMallaSectores::BuscarCasillaCruz(const CMapaLogico& mapa, TCasilla* casilla,
                                       uint32_t terrenos) const {
    const int32_t x = casilla->x;
    const int32_t y = casilla->y;
    auto probar = [&](int32_t cx, int32_t cy) {
        if (!mapa.EsCasillaTransitable(cx, cy, mascaraCasillas, terrenos, palabra != 0)) {
            return false;
        }
        *casilla = TCasilla{cx, cy};
        return true;
    };
    // For k = 0 the four probes are the same centre cell. With step 6 the centre sits at offset 3,
    // so the arms reach 2 cells up each axis and 3 down; with step 5 they reach 2 both ways. One
    // cell more would fall in the next sector.
    for (int32_t k = 0; k < medioPaso; k++) {
        if (probar(x + k, y) || probar(x - k, y) || probar(x, y + k) || probar(x, y - k)) {
            return true;
        }
    }
    // The far side of an even sector is one cell nearer than half a step.
    const int32_t k = medioPaso;
    if (!pasoPar && (probar(x + k, y) || probar(x, y + k))) {
        return true;
    }
    return probar(x - k, y) || probar(x, y - k);
}

bool CMallaSectores::HayPasoEntre(const CMapaLogico& mapa, const TCelda& desde,
                                  const TCelda& hacia, int variante,
                                  CBusquedaCamino* busqueda) const {
    const uint32_t terrenos = mascaraTerrenos | DarTerrenosVariante(variante);
    TCasilla inicio = DarCentroSector(desde.x, desde.z);
    TCasilla fin = DarCentroSector(hacia.x, hacia.z);
    if (!BuscarCasillaCruz(mapa, &inicio, terrenos) || !BuscarCasillaCruz(mapa, &fin, terrenos)) {
        return false;
    }
    // The sectors' cells end with the grid's (the last column and row may be narrower than a
    // step), so that no link rests on ground the grid does not cover.
    const int32_t c0 = std::min(desde.x, hacia.x);
    const int32_t f0 = std::min(desde.z, hacia.z);
    // One past the higher sector, so the area ends where the following sector begins: sectors (2,
    // 3) and (3, 2) span columns and rows 2 up to 4, a 2 x 2 block whichever comes first.
    const int32_t c1 = std::max(desde.x, hacia.x) + 1;
    const int32_t f1 = std::max(desde.z, hacia.z) + 1;
    busqueda->PonerArea(celdaMin.x + c0 * paso, celdaMin.y + f0 * paso,
                        std::min(celdaMin.x + c1 * paso, celdaMax.x + 1),
                        std::min(celdaMin.y + f1 * paso, celdaMax.y + 1));
    return busqueda->ExisteCamino(PuntoDeCasilla(inicio), PuntoDeCasilla(fin), mascaraCasillas,
                                  terrenos, palabra, 0xFFFFFFFFu, nullptr, 0);
}

// A single test from desde to hacia serves both directions, which keeps the two sectors' bits in
// agreement. Link bytes of variants outside the mask stay as they were.
void CMallaSectores::EnlazarPar(const CMapaLogico& mapa, int variantes, const TCelda& desde,
                                const TCelda& hacia, uint8_t* enlacesDesde, uint8_t* enlacesHacia,
                                uint8_t bitDesde, uint8_t bitHacia,
                                CBusquedaCamino* busqueda) const {
    for (int v = 0; v < kNumVariantesEnlace; v++) {
        if ((variantes & (1 << v)) != 0) {
            const bool enlazado = HayPasoEntre(mapa, desde, hacia, v, busqueda);
            PonerBit(&enlacesDesde[v], bitDesde, enlazado);
            PonerBit(&enlacesHacia[v], bitHacia, enlazado);
        }
    }
}

// Defined here so that the header's EnlazarSector template needs no loading screen include.
void CMallaSectores::AvanzarCarga() { AvanzarPasoCargaMundo(); }
