/*
 * Steers the escorted flight from script parameters: one names the town to flee to, another the
 * troop that leads. The destination is held here as well as in the tactic, so SetParam has to
 * update both.
 */
#include "ai/objectives/ObjetivoHuidaLista.h"

#include <cstring>

#include "base/Archivo.h"
#include "script/ArgumentosScript.h"
#include "script/ValorScript.h"
#include "structures/Estructura.h"
#include "troops/Tropa.h"

int CObjetivoHuidaLista::Init(CCerebroIA* nuevoCerebro, const TVector2D& punto) {
    static_cast<void>(CObjetivoHuida::Init(nuevoCerebro, punto));
    puntoHuida = punto;
    return 0;
}

void CObjetivoHuidaLista::Update() {
    // The tactic steps before the base does.
    if (Tactica()) {
        Tactica()->Update();
    }
    CObjetivo::Update();
}

// Each outcome answers 0 and writes no message, so a wrong name or an unknown keyword passes
// silently and changes nothing.
int CObjetivoHuidaLista::SetParam(const CValorScript* valores, int cuenta, char* /*mensaje*/,
                                  size_t /*tamMensaje*/) {
    if (cuenta < 2 || valores[0].DarTipo() != SCRIPT_STRING || !DarMundo()) {
        return 0;
    }
    // The value's text whatever its type; one that has none names nothing.
    char nombre[kLongitudMaximaTextoScript + 1] = "";
    if (valores[1].ConvertirATexto(nombre, sizeof nombre) != 0 || nombre[0] == '\0') {
        return 0;
    }
    const char* clave = valores[0].DarTexto();
    if (std::strcmp(clave, "PuebloHuida") == 0) {
        const CEstructura* pueblo = BuscarEstructuraSilenciosa(DarMundo(), nombre);
        // Only a structure of the town type is accepted. The destination is its exit point on the
        // ground plane, so the height is dropped.
        if (pueblo && pueblo->DarTipoEstructura() == PUEBLO) {
            const TVector3& salida = pueblo->DarPuntoSalida();
            puntoHuida = CrearVector2D(salida.x, salida.z);
            if (Tactica()) {
                Tactica()->PonerDestino(puntoHuida);
            }
        }
    } else if (std::strcmp(clave, "VIP") == 0) {
        if (const CTropa* tropa = BuscarTropaSilenciosa(DarMundo(), nombre)) {
            PonerCenturion(tropa->DarHandle());
        }
    }
    return 0;
}

int CObjetivoHuidaLista::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = CObjetivoHuida::Serializar(archivo, contexto);
    // The base record already ends with a skip; this further one is part of the layout, as is the
    // one after the point.
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    SerializarFinitosSiOk(archivo, &resultado, {&puntoHuida.x, &puntoHuida.z});
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    return resultado;
}
