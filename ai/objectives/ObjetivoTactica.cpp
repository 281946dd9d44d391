/*
 * Keeps one tactic, owned through a raw pointer, in step with the objective around it: troops that
 * join or leave, the start and the updates are passed on, and nothing is passed while the pointer
 * is null. A load replaces the tactic with one from NuevaTactica, which then reads its own record.
 * Script parameters are sorted by their leading keyword into an option of the tactic, the tactic's
 * own parameters or the base's.
 */
#include "ai/objectives/ObjetivoTactica.h"

#include <cstring>

#include "ai/tactics/ParametrosIA.h"
#include "ai/tactics/Tactica.h"
#include "base/Archivo.h"
#include "script/ValorScript.h"

int ParametrosIncorrectos(char* mensaje, size_t tamMensaje) {
    EscribirMensajeIA(mensaje, tamMensaje, "Parametros Incorrectos");
    return 1;
}

bool TieneClave(const CValorScript* valores, int cuenta) {
    // The count and the pointer are tested first, so an empty list is never read.
    return cuenta >= 1 && valores && valores[0].DarTipo() == SCRIPT_STRING;
}

CObjetivoTactica::~CObjetivoTactica() { CObjetivoTactica::End(); }

void CObjetivoTactica::End() {
    if (EstaActivo()) {
        delete tactica;
        // A troop handed back afterwards finds no tactic to leave.
        tactica = nullptr;
    }
    CObjetivo::End();
}

void CObjetivoTactica::Update() {
    // The tactic's state is not looked at, so its finish or abort does not end the objective here.
    if (tactica) {
        tactica->Update();
    }
}

void CObjetivoTactica::Comenzar() {
    if (tactica) {
        (void)tactica->Start();
    }
}

bool CObjetivoTactica::TropaAnyadida(int32_t idTropa, const TRolTropa* /*rol*/) {
    if (tactica) {
        tactica->AddTropa(idTropa, nullptr);
    }
    return true;
}

void CObjetivoTactica::TropaQuitada(int32_t idTropa) {
    if (tactica) {
        (void)tactica->QuitarTropa(idTropa);
    }
}

int CObjetivoTactica::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) resultado = CObjetivo::Serializar(archivo, contexto);
    bool conTactica = tactica != nullptr;
    if (resultado == 0) resultado = archivo->SerializarBool(&conTactica);
    if (resultado == 0 && !archivo->Escribiendo()) {
        // The old tactic goes even when the record holds none, so the objective ends up matching
        // the record.
        delete tactica;
        tactica = conTactica ? NuevaTactica() : nullptr;
        resultado = conTactica && !tactica ? 1 : 0;
    }
    if (resultado == 0 && tactica) resultado = tactica->Serialize(archivo, contexto);
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    // A failed load drops the half-read tactic; a failed save leaves the running one alone.
    if (resultado != 0 && !archivo->Escribiendo()) {
        delete tactica;
        tactica = nullptr;
    }
    return resultado;
}

int CObjetivoTactica::SetParamAtaque(const CValorScript* valores, int cuenta, char* mensaje,
                                     size_t tamMensaje, void (*ponerOfensivo)(CTactica*, bool)) {
    if (!TieneClave(valores, cuenta)) {
        return ParametrosIncorrectos(mensaje, tamMensaje);
    }
    const char* clave = valores[0].DarTexto();
    if (std::strcmp(clave, "SiempreOfensivo") == 0) {
        if (cuenta < 2 || valores[1].DarTipo() != SCRIPT_BOOL) {
            return ParametrosIncorrectos(mensaje, tamMensaje);
        }
        if (tactica) {
            ponerOfensivo(tactica, valores[1].DarBool());
        }
        return 0;
    }
    if (std::strcmp(clave, "Tactica") == 0) {
        // The keyword is stripped before passing on: of three values the tactic sees the last two,
        // with a count of 2. Without a tactic the call is accepted and does nothing.
        return tactica ? tactica->SetParam(valores + 1, cuenta - 1, mensaje, tamMensaje) : 0;
    }
    return CObjetivo::SetParam(valores, cuenta, mensaje, tamMensaje);
}
