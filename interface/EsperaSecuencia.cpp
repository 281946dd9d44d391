/*
 * Holds the camera and the voice-overs to each other at marks placed in both queues.
 * AnyadirPuntoSincronia adds a mark to each and counts it; Paso releases one pair when both sides
 * have arrived, then sets the script's handle. The count and the two queues must stay in step,
 * which is why marks are added and removed in pairs.
 */
#include "interface/EsperaSecuencia.h"

#include "base/Archivo.h"
#include "interface/BuscarHandleBool.h"
#include "interface/Camara.h"
#include "interface/ColaLocuciones.h"
#include "map/MapaLogico.h"
#include "script/Handle.h"

int32_t CEsperaSecuencia::Init(CCamara* nuevaCamara, CColaLocuciones* nuevasLocuciones) {
    camara = nuevaCamara;
    locuciones = nuevasLocuciones;
    // The script environment is left as it was, so it may be given before or after Init.
    handle = -1;
    pendientes = 0;
    activa = false;
    inicializada = true;
    return 0;
}

void CEsperaSecuencia::AnyadirPuntoSincronia() {
    if (camara) {
        camara->EncolarEspera();
    }
    if (locuciones) {
        locuciones->AnyadirPuntoSincronia();
    }
    pendientes++;
}

void CEsperaSecuencia::PonerHandle(CHandleBool* nuevo) {
    handle = nuevo ? nuevo->DarNumero() : -1;
    if (nuevo) {
        nuevo->PonerValor(false);
    }
}

bool CEsperaSecuencia::Listo() const {
    return camara && locuciones && camara->EnEspera() && locuciones->EnPuntoSincronia();
}

void CEsperaSecuencia::Paso() {
    // Listo also proves that the camera and the queue are not null, which the lines below rely on.
    if (pendientes <= 0 || !activa || !Listo()) {
        return;
    }
    camara->QuitarEspera();
    locuciones->QuitarPuntoSincronia();
    pendientes--;
    const CMundo* mundo = camara->mapa ? camara->mapa->DarMundo() : nullptr;
    if (CHandleBool* h = BuscarHandleBool(entornoScript, mundo, handle)) {
        h->PonerValor(true);
    }
    // The handle serves one release. With two points pending, the first sets it true and drops it;
    // the second sets nothing unless the script has given a new one by then.
    handle = -1;
}

int CEsperaSecuencia::Serializar(CArchivo* archivo, CContextoSerializacion* /*contexto*/) {
    // The order of the fields is the saved layout. The first failure stops the chain and returns
    // 1, with the fields already read left changed.
    if (!archivo || archivo->SerializarEntero32(&pendientes) != 0 ||
        archivo->SerializarBool(&activa) != 0 || archivo->SerializarEntero32(&handle) != 0) {
        return 1;
    }
    // A negative count read from a save becomes 0, which Paso treats as nothing pending.
    if (!archivo->Escribiendo() && pendientes < 0) {
        pendientes = 0;
    }
    return 0;
}
