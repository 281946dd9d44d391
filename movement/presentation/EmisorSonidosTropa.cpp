/*
 * Shared base for emitters that belong to an entity: it places their sounds at the owner, keeps
 * the volume of the intensity loop and saves both sounds and volume. The loop's record is created
 * by the first intensity change; later changes only adjust the volume of what is playing. Sounds
 * already playing stay where they started until they are moved explicitly.
 */
#include "movement/presentation/EmisorSonidosTropa.h"

#include "base/Archivo.h"
#include "troops/Civilizacion.h"
#include "world/Ente.h"
#include "world/Mundo.h"

int CEmisorSonidosTropa::Init() {
    CEmisorSonidos::Init();
    fVolumenIntensidad = 0.0f;
    return 0;
}

bool CEmisorSonidosTropa::EsVisibleEnte(const CEnte* ente) {
    if (!ente) {
        return false;
    }
    const CCivilizacion* local = ente->DarMundo() ? ente->DarMundo()->DarCivilizacionLocal()
                                                  : nullptr;
    // Without a local civilization everything counts as visible; a null entity never does.
    return !local || ente->EsVisiblePara(local->DarJugador());
}

TVector2D CEmisorSonidosTropa::DarPosicionDuenyo() const {
    // Without an owner, sounds fall back to a default position.
    return pDuenyo ? pDuenyo->DarPosicion2D() : TVector2D{};
}

void CEmisorSonidosTropa::TocarEnDuenyo(const char* codigo) const {
    (void)TocarEn(CodigoDeTexto(codigo), DarPosicionDuenyo(), 1.0f);
}

void CEmisorSonidosTropa::PonerIntensidad(float intensidad, bool visible) {
    // Negative input counts as 0, then the value is squared so low intensities stay quiet: 0.5
    // gives 0.25. There is no upper limit here.
    const float x = intensidad < 0.0f ? 0.0f : intensidad;
    fVolumenIntensidad = x * x;
    if (!HaySonido(OPCION_SONIDO_INTENSIDAD)) {
        AnyadirSonido(CodigoSonido("MINC"), DarPosicionDuenyo(), DarEstado(),
                      OPCION_SONIDO_INTENSIDAD, visible, fVolumenIntensidad);
        return;
    }
    for (TNodoLista<TRegistroSonido*>* nodo = DarRegistrosPropios().DarCabeza(); nodo;
         nodo = nodo->siguiente) {
        // A sound id of 0 means nothing is playing for the record, so there is no volume to set.
        if ((nodo->elemento->mascara & OPCION_SONIDO_INTENSIDAD) != 0 && gestor &&
            nodo->elemento->sonido != 0) {
            gestor->PonerVolumen(nodo->elemento->sonido, fVolumenIntensidad);
        }
    }
}

void CEmisorSonidosTropa::MoverSonidos() {
    const TVector2D posicion = DarPosicionDuenyo();
    for (TNodoLista<TRegistroSonido*>* nodo = DarRegistrosPropios().DarCabeza(); nodo;
         nodo = nodo->siguiente) {
        if (nodo->elemento->reproduciendo && gestor && nodo->elemento->sonido != 0) {
            gestor->PonerPosicion(nodo->elemento->sonido, posicion.x, posicion.z);
        }
    }
}

int CEmisorSonidosTropa::SerializarBase(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    // The order is the saved format: block skip, base record, then the volume between two marks,
    // then a block skip. Reading and writing share this path, so changing it breaks existing
    // saves.
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = CEmisorSonidos::Serializar(archivo, contexto);
    }
    if (resultado == 0 && (archivo->SerializarMarca() != 0 ||
                           archivo->SerializarFloat(&fVolumenIntensidad) != 0 ||
                           archivo->SerializarMarca() != 0)) {
        resultado = 1;
    }
    return resultado == 0 ? SaltarBloqueArchivo(archivo) : resultado;
}

int CEmisorSonidosTropa::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarBase(archivo, contexto);
}

int CEmisorSonidosTropa::SerializarEnmarcado(CArchivo* archivo,
                                             CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    // Wraps the base record in a further pair of marks; the first failing step ends the chain and
    // returns 1.
    if (SaltarBloqueArchivo(archivo) != 0 || archivo->SerializarMarca() != 0 ||
        SerializarBase(archivo, contexto) != 0 || archivo->SerializarMarca() != 0) {
        return 1;
    }
    return SaltarBloqueArchivo(archivo);
}
