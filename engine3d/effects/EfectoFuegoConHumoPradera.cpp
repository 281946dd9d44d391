/*
 * Keeps one record for each burning cell and feeds it to a flame part and a smoke part. A cell
 * owns two sources, both linked to the owner's point, and the parts hold bare pointers to them.
 * The id written into the point's activo ties it to its cell: adding checks and sets it, removing
 * searches by it.
 */
#include "engine3d/effects/EfectoFuegoConHumoPradera.h"

#include <algorithm>

// celdas is declared last and so would be destroyed first, with both parts still pointing into it.
CEfectoFuegoConHumoPradera::~CEfectoFuegoConHumoPradera() { VaciarCeldas(); }

int32_t CEfectoFuegoConHumoPradera::Init(CListaEfectos* nuevaLista, CTurbulencia* viento,
                                         const TParamsFuegoPradera* fuego,
                                         const TParamsHumoPradera* nuevoHumo) {
    angulo = 0.0f;
    // Ids start at 1 because an activo of 0 marks a key that is not in.
    siguienteCelda = 1;
    VaciarCeldas();
    return IniciarPartes(
        nuevaLista, fuego, nuevoHumo, &llamas,
        [&] { return llamas.Init(nuevaLista, viento, &primero); }, &humo,
        [&] { return humo.Init(nuevaLista, viento, &segundo); });
}

// The parts' source lists hold the cells' sources: they let go of them before the cells go.
void CEfectoFuegoConHumoPradera::VaciarCeldas() {
    for (const std::unique_ptr<TCelda>& celda : celdas) {
        llamas.QuitarFoco(&celda->fuego);
        humo.QuitarFoco(&celda->humo);
    }
    celdas.clear();
}

void CEfectoFuegoConHumoPradera::PonerLuzTerreno(bool valor) {
    CEfecto::PonerLuzTerreno(valor);
    llamas.PonerLuzTerreno(valor);
    humo.PonerLuzTerreno(valor);
}

void CEfectoFuegoConHumoPradera::PonerAngulo(float valor) {
    angulo = valor;
    humo.PonerAngulo(valor);
}

// Returns null for a key that is already in. Removal leaves activo as it was, so the owner must
// zero it before adding the same point again.
CEfectoFuegoConHumoPradera::TCelda* CEfectoFuegoConHumoPradera::NuevaCelda(TPuntoEfecto* clave) {
    if (clave->activo != 0) {
        return nullptr;
    }
    // Allocated one by one so that the sources keep their addresses when the vector grows.
    auto celda = std::make_unique<TCelda>();
    celda->fuego.enlace = clave;
    celda->humo.enlace = clave;
    celda->id = clave->activo = siguienteCelda++;
    celdas.push_back(std::move(celda));
    return celdas.back().get();
}

void CEfectoFuegoConHumoPradera::AgregarCelda(TPuntoEfecto* clave) {
    if (TCelda* celda = NuevaCelda(clave)) {
        llamas.AnyadirFoco(&celda->fuego);
        humo.AnyadirFoco(&celda->humo);
    }
}

void CEfectoFuegoConHumoPradera::AgregarCeldaConRafaga(TPuntoEfecto* clave) {
    if (TCelda* celda = NuevaCelda(clave)) {
        llamas.AnyadirFocoConRafaga(&celda->fuego);
        humo.AnyadirFocoConRafaga(&celda->humo);
    }
}

void CEfectoFuegoConHumoPradera::QuitarCelda(TPuntoEfecto* clave) {
    if (clave->activo == 0) {
        return;
    }
    const auto it = std::find_if(celdas.begin(), celdas.end(), [clave](const auto& celda) {
        return celda->id == clave->activo;
    });
    // A key removed before still carries its old id, which no later cell of this launch reuses, so
    // a second removal ends here.
    if (it == celdas.end()) {
        return;
    }
    llamas.QuitarFoco(&(*it)->fuego);
    humo.QuitarFoco(&(*it)->humo);
    celdas.erase(it);
}
