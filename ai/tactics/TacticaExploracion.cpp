/*
 * Gives exploring tactics what they share around one grid: setting it up from the brain's
 * attitude, sending a falcon to a ranked cell and recording who goes where. IniciarRejilla needs
 * the brain to be set already. The falcon runs in two steps, EsperarManaHalcon first and
 * SoltarHalcon when there is no wait. The point SoltarHalcon hands back then goes to SeguirHacia,
 * so that the grid follows the flight.
 */
#include "ai/tactics/TacticaExploracion.h"

#include <memory>
#include <vector>

#include "ai/strategies/CerebroIA.h"
#include "base/Archivo.h"
#include "orders/Aleatorio.h"
#include "troops/Tropa.h"

void CTacticaExploracion::IniciarRejilla() {
    const TActitudIA* actitud = cerebro ? cerebro->DarActitud() : nullptr;
    if (actitud) {
        (void)rejilla.Init(cerebro, ParametrosRejillaDeActitud(*actitud));
    }
}

bool CTacticaExploracion::EsperarManaHalcon(const CTropa* tropa, uint8_t* cuenta) {
    if (float(tropa->DarMana()) >= kManaHalcon * float(tropa->DarManaMaximo())) {
        return false;
    }
    *cuenta = static_cast<uint8_t>(*cuenta + AleatorioEntero(kEsperaHalcon));
    return true;
}

bool CTacticaExploracion::SoltarHalcon(CTropa* tropa, const TDefHabilidad* halcon, float alcance,
                                       TVector2D* punto) {
    // These tests come before punto is written, so a caller may read it only after a true result.
    if (!halcon || tropa->TieneHabilidadActivaDef(halcon) || tropa->DarFamiliar() ||
        !tropa->PuedeUsarHabilidad(halcon, -1)) {
        return false;
    }
    const TVector2D posicion = tropa->DarPosicion2D();
    *punto = posicion;
    std::vector<uint16_t> casillas;
    rejilla.OrdenarCasillas(posicion, &casillas);
    const float alcance2 = alcance * alcance;
    // Cells come best first, so the first one in reach wins. 0x0503 unpacks to cx 3, cz 5.
    for (const uint16_t casilla : casillas) {
        const TVector2D centro = rejilla.DarCentroCasilla(static_cast<uint8_t>(casilla & 0xFF),
                                                          static_cast<uint8_t>(casilla >> 8));
        if (centro.Diferencia(posicion).ModuloCuadrado() <= alcance2) {
            (void)tropa->OrdenUsarHabilidad(halcon, -1, centro, 0);
            *punto = centro;
            break;
        }
    }
    return true;
}

void CTacticaExploracion::SeguirHacia(int32_t id, const TVector2D& posicion,
                                      const TVector2D& punto) {
    auto seguido = std::make_unique<TExploradorSeguido>();
    seguido->id = id;
    seguido->posicion = posicion;
    seguido->destino = punto;
    (void)seguido->ruta.Anyadir(punto);
    // The grid takes ownership of the record.
    rejilla.SeguirExplorador(std::move(seguido));
}

int CTacticaExploracion::Serialize(CArchivo* archivo, CContextoSerializacion* contexto) {
    // Saving and loading share this path, so the order of steps is the format.
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = CTactica::Serialize(archivo, contexto);
    }
    if (resultado == 0) {
        resultado = rejilla.Serializar(archivo, contexto);
    }
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}
