/*
 * Keeps the order and spacing of a cart and up to two guards. A guard's index in the vector
 * decides its place: index 0 goes ahead, index 1 behind, and its kind, side and gap follow from
 * that. Refrescar drops lost guards, but the survivors keep their old kind until the caller runs
 * Reasignar. The vanguard's length and the cart's radius are worked out on demand and cached, with
 * -1 for unknown. The front and rear points give callers the two ends of the column.
 */
#include "ai/groups/ColumnaConvoy.h"

#include <algorithm>
#include <cmath>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/groups/ColocacionEscolta.h"
#include "ai/groups/GrupoEscolta.h"
#include "base/Archivo.h"
#include "structures/PasoGuardadoPueblo.h"
#include "troops/CerebroTropa.h"
#include "troops/Tropa.h"

namespace {

// Room left between a troop's edge and the next troop, and the extra cell ahead of the cart.
constexpr float kHolgura = 0.54f;
constexpr float kHolguraCarro = 1.54f;
constexpr float kPi = 3.14159265f;
// Saved bytes of a record.
constexpr int64_t kBytesGuardiaConvoy = 58;

// Runs only while the pass is still good, so a later float does not overwrite the result of an
// earlier failure.
void Finito(TPasoGuardadoPueblo* paso, float* valor) {
    if (paso->Bien()) {
        paso->resultado = SerializarFinito(paso->archivo, valor);
    }
}

// The calls fix the saved layout, shared by reading and writing. The fields add up to
// kBytesGuardiaConvoy: two integers (8), eight floats (32), two bytes (2), two counters (8) and
// two speeds (8) make 58, so a new field must change that constant too.
void PasarGuardia(TPasoGuardadoPueblo* paso, TGuardiaConvoy* guardia) {
    paso->Bloque();
    paso->Entero(&guardia->idTropa);
    paso->Entero(&guardia->tipo);
    for (float* valor : {&guardia->destino[0], &guardia->destino[1],
                         &guardia->posicionGuardada[0], &guardia->posicionGuardada[1],
                         &guardia->rumboGuardado, &guardia->direccion[0], &guardia->direccion[1],
                         &guardia->separacion}) {
        Finito(paso, valor);
    }
    paso->Byte(&guardia->colocado);
    paso->Byte(&guardia->reservado);
    paso->Entero(&guardia->cuentaCombate);
    paso->Entero(&guardia->cuentaReintento);
    Finito(paso, &guardia->velocidadBase);
    Finito(paso, &guardia->velocidadActual);
    paso->Bloque();
}

// The point at the distance from the troop along its heading turned by the angle.
TVector2D Adelantar(const CTropa& tropa, float distancia, float giro) {
    const float angulo = tropa.DarAngulo() + giro;
    return tropa.DarPosicion2D().Sumar(
        CrearVector2D(std::cos(angulo), std::sin(angulo)).Escalar(distancia));
}

}  // namespace

float DarSeparacion(const CTropa* carro, const CTropa* guardia, int32_t tipo, bool completa) {
    if (!carro || !guardia) {
        return -1.0f;
    }
    const TExtensionTropa c = DarExtensionTropa(carro);
    const TExtensionTropa g = DarExtensionTropa(guardia);
    // With the cart's front at 2 and a guard reaching from -3 to 3, the near gap is 2 + 1 + 0.54 +
    // 3 = 6.54 and the whole length 6.54 + 3 + 0.54 = 10.08.
    if (tipo == GUARDIA_CONVOY_DELANTE) {
        const float cerca = std::fabs(c.maxX) + 1.0f + kHolgura + std::fabs(g.minX);
        return completa ? cerca + std::fabs(g.maxX) + kHolgura : cerca;
    }
    // Behind the cart the ends swap: its back meets the guard's front, so minX pairs with maxX.
    const float cerca = std::fabs(c.minX) + 1.0f + kHolgura + std::fabs(g.maxX);
    return completa ? cerca + std::fabs(g.minX) + kHolgura : cerca;
}

// Leaves activo alone, which is why Init and Serializar run End first.
void CColumnaConvoy::Reiniciar() {
    idCarro = -1;
    mundo = nullptr;
    guardias.clear();
    cambiada = false;
    separacionFrontal = -1.0f;
    longitudVanguardia = -1.0f;
    longitudRetaguardia = -1.0f;
    radioCarro = -1.0f;
}

int CColumnaConvoy::Init(CMundo* nuevoMundo, int32_t nuevoCarro) {
    End();
    Reiniciar();
    CTropa* carro = BuscarTropaViva(nuevoMundo, nuevoCarro);
    CCerebroTropa* cerebro = carro ? carro->DarCerebro() : nullptr;
    if (!cerebro) {
        return 1;
    }
    mundo = nuevoMundo;
    idCarro = nuevoCarro;
    // Room for both records at once, so adding the second does not move the first; the erase in
    // Refrescar still shifts them.
    guardias.reserve(kMaxGuardiasConvoy);
    (void)cerebro->Detener();
    cerebro->PonerArranqueRuta(true, false);
    (void)cerebro->PonerActitudOfensiva(false);
    (void)cerebro->PonerActitudDefensiva(false);
    activo = true;
    return 0;
}

CTropa* CColumnaConvoy::DarCarro() const {
    return BuscarTropaViva(mundo, idCarro);
}

CTropa* CColumnaConvoy::DarTropa(const TGuardiaConvoy& guardia) const {
    return BuscarTropaViva(mundo, guardia.idTropa);
}

int CColumnaConvoy::AnyadirGuardia(const TGuardiaConvoy& guardia) {
    if (DarNumGuardias() >= kMaxGuardiasConvoy) {
        return 1;
    }
    guardias.push_back(guardia);
    // Works on the stored copy, so a kind and side filled in by the caller are replaced by those
    // of its index.
    Asignar(&guardias.back(), DarNumGuardias() - 1);
    return 0;
}

void CColumnaConvoy::Reasignar() {
    // Once a lost front guard has been erased, the rear one sits at index 0 and becomes the front
    // guard here, with its gap measured afresh.
    for (int32_t i = 0; i < DarNumGuardias(); i++) {
        Asignar(DarGuardia(i), i);
    }
    OlvidarLongitudes();
}

// The first guard leads, the second closes the column.
void CColumnaConvoy::Asignar(TGuardiaConvoy* guardia, int32_t posicion) {
    const bool delante = posicion == 0;
    guardia->tipo = delante ? GUARDIA_CONVOY_DELANTE : GUARDIA_CONVOY_DETRAS;
    guardia->direccion[0] = delante ? 1.0f : -1.0f;
    guardia->direccion[1] = 0.0f;
    CTropa* tropa = DarTropa(*guardia);
    const CTropa* carro = DarCarro();
    // Kind and side are already set at this point, but without both live troops the record keeps
    // its old gap and placed flag.
    if (!tropa || !carro) {
        return;
    }
    (void)tropa->ProtegerTropa(carro, 0);
    guardia->separacion = DarSeparacion(carro, tropa, guardia->tipo, false);
    guardia->colocado = 1;
    if (delante) {
        separacionFrontal = guardia->separacion;
    }
}

void CColumnaConvoy::OlvidarLongitudes() {
    longitudVanguardia = -1.0f;
    longitudRetaguardia = -1.0f;
}

void CColumnaConvoy::Refrescar() {
    // The flag describes this tick alone, so it must be read before the next call. A lost cart
    // raises it again each time, because idCarro is kept.
    cambiada = false;
    const auto perdida = [this](const TGuardiaConvoy& guardia) { return !DarTropa(guardia); };
    // The survivors keep their order, which matters because the index decides who leads.
    const auto quedan = std::remove_if(guardias.begin(), guardias.end(), perdida);
    if (quedan != guardias.end()) {
        guardias.erase(quedan, guardias.end());
        cambiada = true;
    }
    if (!DarCarro()) {
        cambiada = true;
    }
    for (TGuardiaConvoy& guardia : guardias) {
        // A guard that last fights on tick 100 holds 30 then, 29 on tick 101 and 0 on tick 130.
        if (EstaTropaCombatiendo(DarTropa(guardia))) {
            guardia.cuentaCombate = kCuentaCombateConvoy;
        } else if (guardia.cuentaCombate > 0) {
            guardia.cuentaCombate--;
        }
    }
}

void CColumnaConvoy::LimpiarColocados() {
    for (TGuardiaConvoy& guardia : guardias) {
        guardia.colocado = 0;
    }
    OlvidarLongitudes();
}

void CColumnaConvoy::GuardarPosiciones() {
    for (TGuardiaConvoy& guardia : guardias) {
        if (const CTropa* tropa = DarTropa(guardia)) {
            const TVector2D posicion = tropa->DarPosicion2D();
            guardia.posicionGuardada[0] = posicion.x;
            guardia.posicionGuardada[1] = posicion.z;
            guardia.rumboGuardado = tropa->DarAngulo();
        }
    }
    // With the flags cleared, HayGuardiaSinColocar reports that the guards must form up again
    // after the defence.
    LimpiarColocados();
}

bool CColumnaConvoy::HayGuardiaSinColocar() const {
    return std::any_of(guardias.begin(), guardias.end(),
                       [](const TGuardiaConvoy& guardia) { return guardia.colocado == 0; });
}

const CTropa* CColumnaConvoy::PrimeraDeTipo(int32_t tipo) const {
    for (const TGuardiaConvoy& guardia : guardias) {
        const CTropa* tropa = DarTropa(guardia);
        // A guard may die between two calls of Refrescar, so a matching kind is not enough.
        if (guardia.tipo == tipo && tropa) {
            return tropa;
        }
    }
    return nullptr;
}

bool CColumnaConvoy::DarPuntoDelantero(TVector2D* punto) const {
    if (const CTropa* guardia = PrimeraDeTipo(GUARDIA_CONVOY_DELANTE)) {
        *punto = Adelantar(*guardia, DarRadioTropa(guardia) + kHolgura, 0.0f);
        return true;
    }
    // With a radius of 2, the point lies 2.54 ahead of a front guard but 3.54 ahead of a cart that
    // leads by itself.
    const CTropa* carro = DarCarro();
    if (!carro) {
        return false;
    }
    *punto = Adelantar(*carro, DarRadioTropa(carro) + kHolguraCarro, 0.0f);
    return true;
}

// Behind the last troop (its heading turned round), so that a cart following this one never
// counts as level with its back half.
bool CColumnaConvoy::DarPuntoTrasero(TVector2D* punto) const {
    const CTropa* ultima = PrimeraDeTipo(GUARDIA_CONVOY_DETRAS);
    if (!ultima) {
        ultima = DarCarro();
    }
    if (!ultima) {
        return false;
    }
    *punto = Adelantar(*ultima, DarRadioTropa(ultima) + kHolgura, kPi);
    return true;
}

float CColumnaConvoy::DarLongitudVanguardia() {
    if (longitudVanguardia > 0.0f) {
        return longitudVanguardia;
    }
    const CTropa* carro = DarCarro();
    if (!carro) {
        return 0.0f;
    }
    for (const TGuardiaConvoy& guardia : guardias) {
        if (guardia.tipo != GUARDIA_CONVOY_DELANTE) {
            continue;
        }
        // A dead guard resolves to null, for which DarSeparacion gives -1, and the search moves
        // on. Only a positive length is cached, so a 0 is worked out again on the next call.
        const float longitud = DarSeparacion(carro, DarTropa(guardia), guardia.tipo, true);
        if (longitud > 0.0f) {
            longitudVanguardia = longitud;
            return longitud;
        }
    }
    // Nothing marches ahead of the cart.
    return 0.0f;
}

float CColumnaConvoy::DarRadioCarro() {
    if (radioCarro > 0.0f) {
        return radioCarro;
    }
    const float radio = DarRadioTropa(DarCarro());
    if (radio > 0.0f) {
        radioCarro = radio;
    }
    return radio;
}

int32_t CColumnaConvoy::DarIdRetaguardia() const {
    for (const TGuardiaConvoy& guardia : guardias) {
        // Goes by the record alone, without checking that the troop still lives.
        if (guardia.tipo == GUARDIA_CONVOY_DETRAS) {
            return guardia.idTropa;
        }
    }
    return idCarro;
}

int CColumnaConvoy::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    TPasoGuardadoPueblo paso{archivo};
    // The column is ended before anything is read, so a load that fails leaves it inactive.
    if (paso.Leyendo()) {
        End();
        Reiniciar();
        mundo = MundoDeContexto(contexto);
    }
    paso.Bloque();
    paso.Entero(&idCarro);
    int32_t cuenta = DarNumGuardias();
    if (paso.Cuenta(&cuenta, kBytesGuardiaConvoy) && paso.Leyendo()) {
        if (cuenta > kMaxGuardiasConvoy) {
            return 1;
        }
        // Makes default records for the loop below to fill; when writing, the loop passes over the
        // existing ones.
        guardias.resize(static_cast<size_t>(cuenta));
    }
    for (TGuardiaConvoy& guardia : guardias) {
        PasarGuardia(&paso, &guardia);
    }
    uint8_t cambio = cambiada ? 1 : 0;
    paso.Byte(&cambio);
    cambiada = cambio != 0;
    for (float* valor :
         {&separacionFrontal, &longitudVanguardia, &longitudRetaguardia, &radioCarro}) {
        Finito(&paso, valor);
    }
    paso.Bloque();
    // Only a complete load with a world activates the column. The cart is not looked up here, so a
    // dead one shows at the next Refrescar.
    if (paso.Leyendo()) {
        activo = paso.Bien() && mundo;
    }
    return paso.resultado;
}
