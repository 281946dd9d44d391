/*
 * Owns the mission's routes in an array of raw pointers and answers lookups by id, by name or by
 * shortest trip. Lookups go through NumRutasBuscables, so they see a route only while the registry
 * is active and the route lies within the count the mission's bank gave. Both trip searches share
 * one scheme: measure each candidate with MedirTrayecto, keep the shorter with ElegirSiMejor, and
 * write the results only at the end. Drawing and saving work on the whole array instead.
 */
#include "ai/analysis/RegistroRutas.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "base/Archivo.h"
#include "troops/Ruta.h"
#include "world/IModoJuego.h"

int CRegistroRutas::Init(const CAlturasTerreno* nuevasAlturas) {
    // A second Init must not leak the routes of the first.
    End();
    alturas = nuevasAlturas;
    if (rutas.Init(kPasoVectorDinamico, kPasoVectorDinamico) != 0) {
        return 1;
    }
    activado = true;
    return 0;
}

void CRegistroRutas::End() {
    // The objects go first, while the array still lists them; releasing the array does not by
    // itself free what its pointers own.
    BorrarRutas();
    rutas.End();
    numRutasLeidas = 0;
    activado = false;
}

int32_t CRegistroRutas::NumRutasBuscables() const {
    // The count is set separately from the array, so it is held within it: with 5 read and 3 in
    // the array the lookups walk 3, and a route added beyond the count stays unfound until the
    // count is raised.
    return activado ? std::clamp(numRutasLeidas, 0, rutas.DarNumElementos()) : 0;
}

void CRegistroRutas::BorrarRutas() {
    for (int i = 0; i < rutas.DarNumElementos(); i++) {
        delete rutas[i];
    }
}

CRuta* CRegistroRutas::NuevaRuta() {
    auto* ruta = new (std::nothrow) CRuta;
    // One exit serves all three failures, as deleting null does nothing. The array owns the route
    // only once the insertion has succeeded.
    if (!ruta || ruta->Init() != 0 || rutas.Insertar(ruta, -1) != 0) {
        delete ruta;
        return nullptr;
    }
    return ruta;
}

void CRegistroRutas::QuitarUltima() {
    const int ultima = rutas.DarNumElementos() - 1;
    if (ultima >= 0) {
        // numRutasLeidas is left alone here; the clamp in NumRutasBuscables keeps the lookups
        // inside the shortened array.
        delete rutas[ultima];
        rutas.QuitarEn(ultima);
    }
}

CRuta* CRegistroRutas::DarRuta(int32_t indice) const {
    return indice >= 0 && indice < rutas.DarNumElementos() ? rutas[indice] : nullptr;
}

CRuta* CRegistroRutas::BuscarRutaPorId(int32_t id) const {
    // -1 is the id of no route: a saved reference to none.
    for (int i = 0; id != -1 && i < NumRutasBuscables(); i++) {
        if (rutas[i]->DarId() == id) {
            return rutas[i];
        }
    }
    return nullptr;
}

CRuta* CRegistroRutas::BuscarRuta(const char* nombre) const {
    for (int i = 0; nombre && i < NumRutasBuscables(); i++) {
        const char* propio = rutas[i]->DarNombre();
        if (propio && std::strcmp(propio, nombre) == 0) {
            return rutas[i];
        }
    }
    return nullptr;
}

void CRegistroRutas::Dibujar(IRenderContext* contexto, uint32_t palabraDepuracion) const {
    if (!FlagDepuracion(palabraDepuracion, DEPURACION_RUTAS)) {
        return;
    }
    // Routes beyond the bank's count are drawn too, although no lookup finds them.
    for (int i = 0; i < rutas.DarNumElementos(); i++) {
        rutas[i]->Dibujar(contexto, alturas);
    }
}

int CRegistroRutas::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo) {
        return 1;
    }
    if (!archivo->Escribiendo()) {
        BorrarRutas();
    }
    int resultado = 0;
    // The count travels apart from the array's own length because the two may differ and the
    // lookups depend on it.
    SerializarSiOk32(archivo, contexto, &resultado, &numRutasLeidas);
    SerializarVectorObjetos(archivo, contexto, &resultado, &rutas);
    if (!archivo->Escribiendo()) {
        activado = true;
    }
    return resultado;
}

bool CRegistroRutas::MedirTrayecto(CRuta* ruta, const CTropa* tropa, const TVector2D& desde,
                                   const TVector2D& hasta, TTrayecto* trayecto) {
    // The trip is filled in even when the answer is false, so a caller may use it only after true.
    trayecto->ruta = ruta;
    trayecto->entrada = -1;
    trayecto->salida = -1;
    trayecto->longitud = ruta->DarDistancia(tropa, desde, hasta, &trayecto->entrada,
                                            &trayecto->salida);
    // A point without an entry node measures 0 and leaves its index unset: no trip at all.
    return trayecto->longitud >= 0.0f && trayecto->entrada >= 0 && trayecto->salida >= 0;
}

void CRegistroRutas::ElegirSiMejor(const TTrayecto& candidato, TTrayecto* mejor) {
    // Strictly shorter, so the first of equals stays: of lengths 40, 25 and 25 the second route
    // wins. This makes the result depend on the order of the names or of the registry, which must
    // therefore be stable.
    if (candidato.longitud < mejor->longitud) {
        *mejor = candidato;
    }
}

int CRegistroRutas::MejorRutaDeConjunto(const CTropa* tropa, const TVector2D& desde,
                                        const TVector2D& hasta, const char* const* nombres,
                                        int32_t cuenta, CRuta** ruta, int32_t* entrada,
                                        int32_t* salida) const {
    if (!activado || !tropa || !nombres || cuenta <= 0 || !ruta || !entrada || !salida) {
        return 1;
    }
    // The route stays null until a trip beats the largest float, which is how the end tells that
    // nothing was chosen.
    TTrayecto mejor;
    mejor.longitud = std::numeric_limits<float>::max();
    for (int32_t i = 0; i < cuenta; i++) {
        CRuta* candidata = BuscarRuta(nombres[i]);
        TTrayecto trayecto;
        if (candidata && MedirTrayecto(candidata, tropa, desde, hasta, &trayecto)) {
            ElegirSiMejor(trayecto, &mejor);
        }
    }
    // A caller that presets nothing must not read a route that was never chosen.
    if (!mejor.ruta) {
        return 1;
    }
    *ruta = mejor.ruta;
    *entrada = mejor.entrada;
    *salida = mejor.salida;
    return 0;
}

int CRegistroRutas::MejorRutaCercana(const CTropa* tropa, const TVector2D& desde,
                                     const TVector2D& hasta, float radio, CRuta** ruta,
                                     int32_t* entrada, int32_t* salida) const {
    if (!ruta) {
        return 1;
    }
    *ruta = nullptr;
    // The output route is already null here, so every failure from this point on reports no route.
    // The negated comparison also turns away a radius that is not a number.
    if (!activado || !tropa || !entrada || !salida || !(radio > 0.0f)) {
        return 1;
    }
    TTrayecto mejor;
    mejor.longitud = std::numeric_limits<float>::max();
    for (int32_t i = 0; i < NumRutasBuscables(); i++) {
        CRuta* candidata = rutas[i];
        TTrayecto trayecto;
        // Only the goal has to be near the route; the start may be far off, its distance being
        // left to MedirTrayecto.
        if (candidata && candidata->EstaCerca(&hasta, radio) &&
            MedirTrayecto(candidata, tropa, desde, hasta, &trayecto)) {
            ElegirSiMejor(trayecto, &mejor);
        }
    }
    if (!mejor.ruta) {
        return 1;
    }
    *ruta = mejor.ruta;
    *entrada = mejor.entrada;
    *salida = mejor.salida;
    return 0;
}
