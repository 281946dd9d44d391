/*
 * Keeps a fortress defended through one tactic and ties the fortress's training structures to this
 * objective in the troop manager. Two flags drive that tie: generarTropas is what the script wants
 * and registrada is what was last asked of the manager. SetParam changes only the first, and
 * Update brings the second into line after stepping the base and the tactic. End undoes the
 * registration before the tactic and the base go.
 */
#include "ai/objectives/ObjetivoDefensaFortaleza.h"

#include <cstring>

#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/GestorTropasIA.h"
#include "ai/tactics/ParametrosIA.h"
#include "base/Archivo.h"
#include "map/Fortaleza.h"
#include "map/MapaLogico.h"
#include "script/ValorScript.h"
#include "structures/Barracon.h"
#include "world/Mundo.h"

namespace {

constexpr char kParametrosIncorrectos[] = "Parametros Incorrectos";

}  // namespace

int CObjetivoDefensaFortaleza::Init(CCerebroIA* nuevoCerebro, int32_t indice) {
    const int resultado =
        IniciarConTactica(nuevoCerebro, [nuevoCerebro, indice](CTacticaDefensaFortaleza* nueva) {
            return nueva->Init(nuevoCerebro, indice);
        });
    indiceFortaleza = indice;
    // The two flags start out different on purpose: the first Update sees true against false and
    // registers the structures.
    generarTropas = true;
    registrada = false;
    return resultado;
}

void CObjetivoDefensaFortaleza::End() {
    // The destructor calls End as well, so a second call has to stop here.
    if (!EstaActivo()) {
        return;
    }
    // The manager was handed a pointer to this objective, so the structures are released while the
    // brain and the world can still be reached.
    if (registrada) {
        Registrar(false);
    }
    CObjetivoTactica::End();
}

CFortaleza* CObjetivoDefensaFortaleza::DarFortaleza() const {
    return DarMundo() ? DarMundo()->DarMapa().DarFortaleza(indiceFortaleza) : nullptr;
}

void CObjetivoDefensaFortaleza::Registrar(bool registrar) {
    CGestorTropasIA* gestor = DarCerebro() ? DarCerebro()->DarGestorTropas() : nullptr;
    const CFortaleza* fortaleza = DarFortaleza();
    // The pointers are tested in the loop condition, so without a manager or a fortress the body
    // does not run.
    for (int i = 0; gestor && fortaleza && i < fortaleza->barracones.DarNumElementos(); i++) {
        const int32_t idEstructura = fortaleza->barracones[i]->DarHandle();
        if (registrar) {
            gestor->RegistrarEstructura(idEstructura, this);
        } else {
            gestor->DesregistrarEstructura(idEstructura);
        }
    }
    // The flag records the last request, which makes Update call this once per change and not at
    // each step.
    registrada = registrar;
}

void CObjetivoDefensaFortaleza::Update() {
    CObjetivo::Update();
    if (tactica) {
        tactica->Update();
    }
    // For example, "GenerarTropas" false while registered gives false against true, and
    // Registrar(false) runs once.
    if (generarTropas != registrada) {
        Registrar(generarTropas);
    }
}

void CObjetivoDefensaFortaleza::Preparar() {
    PonerEstado(E_BASE_RUN);
    PonerSubEstado(E_SUB_BASE_RUN);
}

int CObjetivoDefensaFortaleza::SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                                        size_t tamMensaje) {
    if (cuenta < 2 || valores[0].DarTipo() != SCRIPT_STRING) {
        return ErrorMensajeIA(mensaje, tamMensaje, kParametrosIncorrectos);
    }
    const char* nombre = valores[0].DarTexto();
    if (std::strcmp(nombre, "GenerarTropas") == 0) {
        // Only the wish is stored; the structures are registered or released at the next Update.
        generarTropas = valores[1].DarBool();
    } else if (tactica && (std::strcmp(nombre, "RATIO_ATQ_CABALLERIAS") == 0 ||
                           std::strcmp(nombre, "RATIO_ATQ_ARQUEROS") == 0)) {
        // The tactic takes a number truncated and ignores anything else.
        return tactica->SetParam(valores, cuenta, mensaje, tamMensaje);
    }
    return 0;
}

// The origin is written first, so each early return leaves a defined point.
void CObjetivoDefensaFortaleza::GetPosicion(TVector2D* punto) const {
    *punto = CrearVector2D(0.0f, 0.0f);
    const CFortaleza* fortaleza = DarFortaleza();
    if (!fortaleza) {
        return;
    }
    if (fortaleza->barracones.DarNumElementos() > 0) {
        *punto = fortaleza->barracones[0]->DarPosicion2D();
        return;
    }
    // Reached only when the fortress has no training structure; the list is then filled with its
    // structures and the head, if there is one, gives the point.
    CLista<CEstructura*> estructuras;
    fortaleza->DarEstructuras(&estructuras);
    if (estructuras.DarCabeza()) {
        *punto = estructuras.DarCabeza()->elemento->DarPosicion2D();
    }
}

int CObjetivoDefensaFortaleza::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = AbrirRegistro(archivo, contexto, MARCO_DESPUES);
    SerializarSiOk32(archivo, contexto, &resultado, &indiceFortaleza);
    // Both flags are stored, so the comparison in Update gives the same answer after loading: if
    // both were true, it does not register the structures again.
    for (bool* campo : {&generarTropas, &registrada}) {
        if (resultado == 0) resultado = archivo->SerializarBool(campo);
    }
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) resultado = SerializarTactica(archivo, contexto);
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    return resultado;
}
