/*
 * Wraps one hunt tactic as an objective and mostly passes calls on to it. Init() creates the
 * tactic and copies the thresholds from the side's attitude; a script may then change them through
 * SetParam(). Troops go into the tactic as they join, and their squads are read back from it
 * instead of being stored here. The minimum power is the shared figure: it is the power asked for
 * and also the amount ListarTropasLibres() holds back.
 */
#include "ai/objectives/ObjetivoCazaYCaptura.h"

#include <algorithm>
#include <cstring>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/strategies/ActitudIA.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/GestorTropasIA.h"
#include "ai/tactics/ParametrosIA.h"
#include "base/Archivo.h"
#include "script/ValorScript.h"

namespace {

constexpr char kParametrosIncorrectos[] = "Parametros Incorrectos";
constexpr char kParametroDesconocido[] = "Parametro desconocido";

}  // namespace

int CObjetivoCazaYCaptura::Init(CCerebroIA* nuevoCerebro) {
    const int resultado = IniciarConTactica(
        nuevoCerebro, [nuevoCerebro](CTacticaCazaYCaptura* nueva) { return nueva->Init(nuevoCerebro); });
    // A failed start returns before the attitude is read, so the advantages and the minimum power
    // keep their earlier values.
    if (resultado != 0) {
        return resultado;
    }
    const TActitudIA* actitud = nuevoCerebro ? nuevoCerebro->DarActitud() : nullptr;
    if (actitud) {
        ventajaMinima = actitud->ventajaMinimaAtaque;
        ventajaDeseada = actitud->ventajaDeseadaAtaque;
        potenciaMinima = actitud->potMinCazaYCaptura;
    }
    return 0;
}

void CObjetivoCazaYCaptura::Update() {
    CObjetivo::Update();
    SeguirTactica();
}

bool CObjetivoCazaYCaptura::TropaAnyadida(int32_t idTropa, const TRolTropa* rol) {
    if (tactica) {
        // The squad goes through a local copy and a pointer, so the tactic can tell a troop
        // without a role (null) from one sent to squad 0.
        int32_t clave = rol ? rol->valores[0] : 0;
        tactica->AddTropa(idTropa, rol ? &clave : nullptr);
    }
    return true;
}

std::unique_ptr<TRolTropa> CObjetivoCazaYCaptura::DarRolTropa(int32_t idTropa) const {
    int32_t clave = 0;
    if (!tactica || !tactica->DarClaveTropa(idTropa, &clave)) {
        return nullptr;
    }
    auto rol = std::make_unique<TRolTropa>();
    rol->valores[0] = clave;
    // Two values are announced although only the first is written: the second keeps the value
    // make_unique initialised it with.
    rol->numValores = 2;
    return rol;
}

int32_t CObjetivoCazaYCaptura::PotenciaDeseada() const { return std::max(potenciaMinima, 0); }

void CObjetivoCazaYCaptura::ListarTropasLibres(std::vector<TTropaLibreListada>* lista) {
    const int32_t minima = std::max(potenciaMinima, 0);
    int64_t suma = 0;
    for (int32_t idTropa : DarTropas()) {
        CTropa* tropa = DarTropa(DarMundo(), idTropa);
        if (!tropa) {
            continue;
        }
        // The sum is tested before the troop is added, so the troop that crosses the minimum is
        // kept whole. With a minimum of 100 and powers 60, 50 and 40, the first two stay (sum 110)
        // and the third is listed. A minimum of 0 frees every living troop.
        if (suma < minima) {
            suma += PotenciaTropa(tropa);
        } else {
            lista->push_back({tropa, 0.0f});
        }
    }
}

int CObjetivoCazaYCaptura::SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                                    size_t tamMensaje) {
    // The count is tested first, so the second value is read only when it exists.
    if (cuenta < 2 || valores[0].DarTipo() != SCRIPT_STRING) {
        return ErrorMensajeIA(mensaje, tamMensaje, kParametrosIncorrectos);
    }
    const char* nombre = valores[0].DarTexto();
    // The value's float view whatever its type, as scripts have always set these.
    const float valor = valores[1].DarFloat();
    if (std::strcmp(nombre, "VENTAJA_MINIMA_ATAQUE") == 0) {
        ventajaMinima = valor;
    } else if (std::strcmp(nombre, "VENTAJA_DESEADA_ATAQUE") == 0) {
        ventajaDeseada = valor;
    } else if (std::strcmp(nombre, "POTMIN_CAZA_Y_CAPTURA") == 0) {
        potenciaMinima = TruncarFloatScript(valor);
    } else {
        return ErrorMensajeIA(mensaje, tamMensaje, kParametroDesconocido);
    }
    return 0;
}

int CObjetivoCazaYCaptura::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = AbrirRegistro(archivo, contexto, MARCO_DESPUES);
    if (resultado == 0) resultado = SerializarTactica(archivo, contexto);
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    // Saving and loading share this sequence, so the order of the fields is the file format. Each
    // step runs only if the previous ones returned 0, and the first error is the one returned.
    if (resultado == 0) resultado = archivo->SerializarFloat(&ventajaMinima);
    if (resultado == 0) resultado = archivo->SerializarFloat(&ventajaDeseada);
    SerializarSiOk32(archivo, contexto, &resultado, &potenciaMinima);
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    return resultado;
}
