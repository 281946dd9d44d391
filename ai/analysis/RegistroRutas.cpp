#include "ai/analysis/RegistroRutas.h"

#include <cstring>
#include <limits>
#include <new>

#include "base/Archivo.h"
#include "troops/Ruta.h"

int CRegistroRutas::Init(const CAlturasTerreno* nuevasAlturas) {
    End();
    alturas = nuevasAlturas;
    return rutas.Init(kPasoVectorDinamico, kPasoVectorDinamico) != 0 ? 1 : 0;
}

void CRegistroRutas::End() {
    BorrarRutas();
    rutas.End();
    numRutasLeidas = 0;
}

void CRegistroRutas::BorrarRutas() {
    for (int i = 0; i < rutas.DarNumElementos(); i++) {
        delete rutas[i];
    }
}

CRuta* CRegistroRutas::NuevaRuta() {
    auto* ruta = new (std::nothrow) CRuta;
    if (!ruta || ruta->Init() != 0 || rutas.Insertar(ruta, -1) != 0) {
        delete ruta;
        return nullptr;
    }
    return ruta;
}

void CRegistroRutas::QuitarUltima() {
    const int ultima = rutas.DarNumElementos() - 1;
    if (ultima >= 0) {
        delete rutas[ultima];
        rutas.QuitarEn(ultima);
    }
}

CRuta* CRegistroRutas::DarRuta(int32_t indice) const {
    return indice >= 0 && indice < rutas.DarNumElementos() ? rutas[indice] : nullptr;
}

CRuta* CRegistroRutas::BuscarRutaPorId(int32_t id) const {
    for (int i = 0; i < rutas.DarNumElementos(); i++) {
        if (rutas[i]->DarId() == id) {
            return rutas[i];
        }
    }
    return nullptr;
}

CRuta* CRegistroRutas::BuscarRuta(const char* nombre) const {
    for (int i = 0; nombre && i < rutas.DarNumElementos(); i++) {
        const char* propio = rutas[i]->DarNombre();
        if (propio && std::strcmp(propio, nombre) == 0) {
            return rutas[i];
        }
    }
    return nullptr;
}

void CRegistroRutas::DibujarDepuracion(IRenderContext* contexto) const {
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
    SerializarSiOk32(archivo, contexto, &resultado, &numRutasLeidas);
    SerializarVectorObjetos(archivo, contexto, &resultado, &rutas);
    return resultado;
}

bool CRegistroRutas::MedirTrayecto(CRuta* ruta, const CTropa* tropa, const TVector2D& desde,
                                   const TVector2D& hasta, TTrayecto* trayecto) {
    trayecto->ruta = ruta;
    trayecto->entrada = -1;
    trayecto->salida = -1;
    trayecto->longitud = ruta->DarDistancia(tropa, desde, hasta, &trayecto->entrada,
                                            &trayecto->salida);
    // A point without an entry node measures 0 and leaves its index unset: no trip at all.
    return trayecto->longitud >= 0.0f && trayecto->entrada >= 0 && trayecto->salida >= 0;
}

void CRegistroRutas::ElegirSiMejor(const TTrayecto& candidato, TTrayecto* mejor) {
    if (candidato.longitud < mejor->longitud) {
        *mejor = candidato;
    }
}

int CRegistroRutas::MejorRutaDeConjunto(const CTropa* tropa, const TVector2D& desde,
                                        const TVector2D& hasta, const char* const* nombres,
                                        int32_t cuenta, CRuta** ruta, int32_t* entrada,
                                        int32_t* salida) const {
    if (!tropa || !nombres || cuenta <= 0 || !ruta || !entrada || !salida) {
        return 1;
    }
    TTrayecto mejor;
    mejor.longitud = std::numeric_limits<float>::max();
    for (int32_t i = 0; i < cuenta; i++) {
        CRuta* candidata = BuscarRuta(nombres[i]);
        TTrayecto trayecto;
        if (candidata && MedirTrayecto(candidata, tropa, desde, hasta, &trayecto)) {
            ElegirSiMejor(trayecto, &mejor);
        }
    }
    if (mejor.ruta) {
        *ruta = mejor.ruta;
        *entrada = mejor.entrada;
        *salida = mejor.salida;
    }
    return 0;
}

int CRegistroRutas::MejorRutaCercana(const CTropa* tropa, const TVector2D& desde,
                                     const TVector2D& hasta, float radio, CRuta** ruta,
                                     int32_t* entrada, int32_t* salida) const {
    if (!ruta) {
        return 1;
    }
    *ruta = nullptr;
    if (!tropa || !entrada || !salida || !(radio > 0.0f)) {
        return 1;
    }
    TTrayecto mejor;
    mejor.longitud = std::numeric_limits<float>::max();
    for (int32_t i = 0; i < rutas.DarNumElementos(); i++) {
        CRuta* candidata = rutas[i];
        TTrayecto trayecto;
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
