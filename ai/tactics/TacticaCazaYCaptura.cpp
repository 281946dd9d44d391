#include "ai/tactics/TacticaCazaYCaptura.h"

#include <new>

#include "ai/analysis/BusquedasEnemigos.h"
#include "ai/analysis/BusquedasPosicion.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/MapaInfluencia.h"
#include "ai/groups/Batallon.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/MemoriaIA.h"
#include "ai/strategies/ParejaBandos.h"
#include "ai/tactics/ParametrosIA.h"
#include "ai/tactics/TacticaBatallon.h"
#include "base/Archivo.h"
#include "base/Geometria.h"
#include "map/BuscadorCasillas.h"
#include "script/ValorScript.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

const char kNombreTacticaCazaYCaptura[] = "CTacticaCazaYCaptura";

namespace {

// The mean position of the group's live troops; false when none is alive.
bool CentroGrupo(const CBatallon& batallon, TVector2D* centro) {
    return batallon.DarPosicionMedia(centro, 0, 0, nullptr);
}

}  // namespace

void DarExploradoresBatallon(const CBatallon& batallon, CListaExploradores* exploradores,
                             float* rumbo) {
    CLista<TDatosMovimientoMiembro> datos;
    batallon.DarDatosMovimiento(&datos, rumbo);
    for (const auto* nodo = datos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const TDatosMovimientoMiembro& d = nodo->elemento;
        (void)exploradores->Anyadir(TExploradorRejilla{d.x, d.z, d.mascaraCasilla,
                                                       d.mascaraTerreno, uint8_t(d.grande)});
    }
}

CTacticaCazaYCaptura::~CTacticaCazaYCaptura() {
    CTacticaCazaYCaptura::End();
    LiberarEscuadras();
}

int CTacticaCazaYCaptura::Init(CCerebroIA* nuevoCerebro) {
    const int resultado = CTactica::Init(nuevoCerebro);
    if (resultado != 0) {
        return resultado;
    }
    LiberarEscuadras();
    TActitudIA* actitud = cerebro ? cerebro->DarActitud() : nullptr;
    // A grid that cannot be built only leaves the squads without cells to pick.
    (void)rejilla.Init(cerebro, actitud ? ParametrosRejillaDeActitud(*actitud)
                                        : TParametrosRejilla{});
    modo = MODO_INACTIVO;
    cuentaAtras = 1;
    correr = false;
    return 0;
}

void CTacticaCazaYCaptura::End() {
    if (!activa) {
        return;
    }
    LiberarEscuadras();
    rejilla.End();
    CTactica::End();
}

void CTacticaCazaYCaptura::LiberarEscuadras() {
    for (TEscuadra& escuadra : escuadras) {
        TerminarBatallonPropio(&escuadra.batallon);
    }
    escuadras.clear();
}

const char* CTacticaCazaYCaptura::GetName() const { return kNombreTacticaCazaYCaptura; }

// --- troops ---

CTacticaCazaYCaptura::TEscuadra* CTacticaCazaYCaptura::BuscarEscuadra(int32_t clave) {
    for (TEscuadra& escuadra : escuadras) {
        if (escuadra.clave == clave) {
            return &escuadra;
        }
    }
    return nullptr;
}

int32_t CTacticaCazaYCaptura::ClaveMasCercana(int32_t idTropa) const {
    const CTropa* tropa = BuscarTropaViva(mundo, idTropa);
    if (!tropa) {
        return 0;
    }
    int32_t clave = 0;
    float mejor = kDistancia2EscuadraCaza;
    for (const TEscuadra& escuadra : escuadras) {
        TVector2D centro;
        if (!escuadra.batallon || !CentroGrupo(*escuadra.batallon, &centro)) {
            continue;
        }
        const float distancia2 = DistanciaPlano2(centro, tropa->DarPosicion2D());
        if (distancia2 < mejor) {
            mejor = distancia2;
            clave = escuadra.clave;
        }
    }
    return clave;
}

CTacticaCazaYCaptura::TEscuadra* CTacticaCazaYCaptura::CrearEscuadra(int32_t clave) {
    auto* batallon = new (std::nothrow) CBatallon();
    if (!batallon || batallon->Init(mundo, cerebro, DarCivilizacion()) != 0) {
        TerminarBatallonPropio(&batallon);
        return nullptr;
    }
    if (correr && batallon->DarParametros()) {
        batallon->DarParametros()->PonerOpcion(PAREJA_CORRER | PAREJA_ATACAR_CORRIENDO, true);
    }
    escuadras.push_back(TEscuadra{clave, batallon, 0});
    return &escuadras.back();
}

void CTacticaCazaYCaptura::AddTropa(int32_t idTropa, void* datos) {
    // A troop already hunting stays in its squad: in two it would take two squads' orders.
    if (EscuadraDeTropa(idTropa)) {
        return;
    }
    const int32_t clave = datos ? *static_cast<const int32_t*>(datos) : ClaveMasCercana(idTropa);
    TEscuadra* escuadra = BuscarEscuadra(clave);
    if (!escuadra) {
        escuadra = CrearEscuadra(clave);
    }
    if (escuadra && escuadra->batallon) {
        escuadra->batallon->Detener();
        escuadra->batallon->AnyadirTropa(idTropa);
    }
}

bool CTacticaCazaYCaptura::QuitarTropa(int32_t idTropa) {
    const TEscuadra* escuadra = EscuadraDeTropa(idTropa);
    return escuadra && escuadra->batallon->QuitarTropa(idTropa);
}

const CTacticaCazaYCaptura::TEscuadra* CTacticaCazaYCaptura::EscuadraDeTropa(
    int32_t idTropa) const {
    for (const TEscuadra& escuadra : escuadras) {
        if (escuadra.batallon && escuadra.batallon->ContieneTropa(idTropa)) {
            return &escuadra;
        }
    }
    return nullptr;
}

bool CTacticaCazaYCaptura::DarClaveTropa(int32_t idTropa, int32_t* clave) const {
    const TEscuadra* escuadra = EscuadraDeTropa(idTropa);
    if (escuadra) {
        *clave = escuadra->clave;
    }
    return escuadra != nullptr;
}

// --- exploring ---

void CTacticaCazaYCaptura::SeguirEscuadra(const TEscuadra& escuadra) {
    auto seguido = std::make_unique<TExploradorSeguido>();
    seguido->id = escuadra.clave;
    TVector2D centro{0.0f, 0.0f};
    (void)CentroGrupo(*escuadra.batallon, &centro);
    seguido->posicion = centro;
    seguido->destino = centro;
    if (const CLista<TVector2D>* ruta = escuadra.batallon->DarRutaAccion()) {
        for (const auto* nodo = ruta->DarCabeza(); nodo; nodo = nodo->siguiente) {
            (void)seguido->ruta.Anyadir(nodo->elemento);
            seguido->destino = nodo->elemento;
        }
    }
    rejilla.SeguirExplorador(std::move(seguido));
}

void CTacticaCazaYCaptura::Planificar(TEscuadra* escuadra) {
    escuadra->espera = kEsperaEscuadraCaza;
    if (!escuadra->batallon) {
        return;
    }
    CListaExploradores exploradores;
    DarExploradoresBatallon(*escuadra->batallon, &exploradores, nullptr);
    TVector2D punto;
    if (rejilla.ElegirMejorCasilla(exploradores, &punto)) {
        escuadra->batallon->MoverPorRuta(punto, E_ACTITUD_OFENSIVA);
        escuadra->batallon->IniciarAccion();
    }
    SeguirEscuadra(*escuadra);
}

bool CTacticaCazaYCaptura::Start() {
    for (TEscuadra& escuadra : escuadras) {
        Planificar(&escuadra);
    }
    modo = MODO_EXPLORANDO;
    return true;
}

void CTacticaCazaYCaptura::QuitarEscuadrasVacias() {
    for (size_t i = escuadras.size(); i-- > 0;) {
        TEscuadra& escuadra = escuadras[i];
        if (escuadra.batallon && escuadra.batallon->NumTropas() > 0) {
            continue;
        }
        TerminarBatallonPropio(&escuadra.batallon);
        (void)rejilla.OlvidarExplorador(escuadra.clave);
        escuadras.erase(escuadras.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void CTacticaCazaYCaptura::Update() {
    if (estado != E_BASE_RUN) {
        return;
    }
    QuitarEscuadrasVacias();
    if (escuadras.empty()) {
        Abortar();
        return;
    }
    if (modo == MODO_EXPLORANDO) {
        PasoExplorar();
    } else if (modo == MODO_REUNIENDO) {
        PasoReunir();
    }
}

bool CTacticaCazaYCaptura::HayAccionEnMarcha() const {
    for (const TEscuadra& escuadra : escuadras) {
        if (escuadra.batallon && escuadra.batallon->HayAccionEnMarcha()) {
            return true;
        }
    }
    return false;
}

bool CTacticaCazaYCaptura::HayEnemigoVisible() const {
    const CCivilizacion* propia = DarCivilizacion();
    if (!propia || !mundo) {
        return false;
    }
    CVectorDinamico<CCivilizacion*>& civilizaciones = mundo->DarCivilizaciones();
    for (int32_t i = 0; i < civilizaciones.DarNumElementos(); ++i) {
        if (!SonCivilizacionesEnemigas(propia, civilizaciones[i])) {
            continue;
        }
        for (auto* nodo = civilizaciones[i]->DarTropas().DarCabeza(); nodo;
             nodo = nodo->siguiente) {
            if (nodo->elemento->EsVisiblePara(propia->DarJugador())) {
                return true;
            }
        }
    }
    return false;
}

void CTacticaCazaYCaptura::PasoExplorar() {
    if (HayAccionEnMarcha() || HayEnemigoVisible()) {
        EntrarEnReunion();
        return;
    }
    rejilla.Actualizar();
    for (TEscuadra& escuadra : escuadras) {
        PasoEscuadraExplorando(&escuadra);
    }
}

void CTacticaCazaYCaptura::PasoEscuadraExplorando(TEscuadra* escuadra) {
    CBatallon* batallon = escuadra->batallon;
    batallon->Update();
    if (batallon->HaTerminadoAccion() || batallon->EstaEsperando()) {
        if (escuadra->espera-- <= 1) {
            Planificar(escuadra);
        }
        return;
    }
    TVector2D centro{0.0f, 0.0f};
    (void)CentroGrupo(*batallon, &centro);
    const CLista<TVector2D>* ruta = batallon->DarRutaAccion();
    const int32_t quedan = ruta ? ruta->DarNumElementos() : 0;
    if (!rejilla.ActualizarExplorador(escuadra->clave, centro, quedan)) {
        return;
    }
    // Another squad's route runs through here: step aside to a free cell ahead.
    CListaExploradores exploradores;
    float rumbo = 0.0f;
    DarExploradoresBatallon(*batallon, &exploradores, &rumbo);
    TVector2D punto;
    if (rejilla.ElegirCasillaVecina(exploradores, rumbo, &punto)) {
        batallon->Desviar(punto);
        SeguirEscuadra(*escuadra);
    }
}

// --- gathering ---

bool CTacticaCazaYCaptura::ElegirPuntoReunion(TVector2D* punto) {
    CMapaInfluencia* influencia = cerebro ? cerebro->DarMapaInfluencia() : nullptr;
    bool hallado = false;
    if (influencia) {
        influencia->Actualizar(false, false);
        TCasilla celda{};
        if (influencia->DarMinimo(&celda) < 0.0f) {
            *punto = CentroCasilla(celda);
            hallado = true;
        }
    }
    CMemoriaIA* memoria = cerebro ? cerebro->DarMemoria() : nullptr;
    if (!hallado && memoria) {
        std::vector<TTropaRecordadaZona> recordadas;
        memoria->DarTropasRecordadas(&recordadas);
        if (!recordadas.empty()) {
            *punto = recordadas.front().posicion;
            hallado = true;
        }
    }
    if (!hallado || !mundo) {
        return false;
    }
    // Somewhere every squad can stand together.
    uint32_t mascaraCasilla = 0;
    uint32_t mascaraTerreno = 0;
    bool grande = false;
    for (const TEscuadra& escuadra : escuadras) {
        uint32_t casilla = 0;
        uint32_t terreno = 0;
        bool esGrande = false;
        escuadra.batallon->DarMovimiento(&casilla, &terreno, &esGrande, nullptr);
        mascaraCasilla |= casilla;
        mascaraTerreno |= terreno;
        grande = grande || esGrande;
    }
    (void)BuscarCasillaAccesibleCercana(mascaraCasilla, mascaraTerreno, grande, mundo->DarMapa(),
                                        punto);
    return true;
}

void CTacticaCazaYCaptura::MoverAReunion(CBatallon* batallon, const TVector2D& punto) {
    batallon->MoverPorRuta(punto, E_ACTITUD_OFENSIVA);
    batallon->IniciarAccion();
}

void CTacticaCazaYCaptura::EntrarEnReunion() {
    modo = MODO_REUNIENDO;
    TVector2D punto;
    if (!ElegirPuntoReunion(&punto)) {
        cuentaAtras = kReintentoReunionCaza;
        return;
    }
    cuentaAtras = kCuentaReunionCaza;
    for (TEscuadra& escuadra : escuadras) {
        if (!escuadra.batallon->HayAccionEnMarcha()) {
            MoverAReunion(escuadra.batallon, punto);
        }
    }
}

void CTacticaCazaYCaptura::PasoReunir() {
    const CMemoriaIA* memoria = cerebro ? cerebro->DarMemoria() : nullptr;
    if (!HayAccionEnMarcha() && (!memoria || !memoria->HayEnemigosRecordados())) {
        for (TEscuadra& escuadra : escuadras) {
            Planificar(&escuadra);
        }
        modo = MODO_EXPLORANDO;
        return;
    }
    if (cuentaAtras-- <= 1) {
        EntrarEnReunion();
    }
    for (TEscuadra& escuadra : escuadras) {
        escuadra.batallon->Update();
        TVector2D punto;
        if (escuadra.batallon->HaTerminadoAccion() && ElegirPuntoReunion(&punto)) {
            MoverAReunion(escuadra.batallon, punto);
        }
    }
}

// --- script and save ---

int CTacticaCazaYCaptura::SetParam(const CValorScript* valores, int cuenta, char*, size_t) {
    if (EsParamMoverFisico(valores, cuenta)) {
        correr = valores[1].DarBool();
    }
    return 0;
}

int CTacticaCazaYCaptura::Serialize(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = CTactica::Serialize(archivo, contexto);
    }
    if (resultado == 0) {
        resultado = SerializarEscuadras(archivo, contexto);
    }
    if (resultado == 0) {
        resultado = rejilla.Serializar(archivo, contexto);
    }
    SerializarSiOk32(archivo, contexto, &resultado, &modo);
    SerializarSiOk32(archivo, contexto, &resultado, &cuentaAtras);
    if (resultado == 0 && archivo->SerializarBool(&correr) != 0) {
        resultado = 1;
    }
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}

int CTacticaCazaYCaptura::SerializarEscuadras(CArchivo* archivo,
                                              CContextoSerializacion* contexto) {
    int resultado = 0;
    int32_t numero = static_cast<int32_t>(escuadras.size());
    if (!SerializarCuenta(archivo, &resultado, &numero)) {
        return resultado;
    }
    if (!archivo->Escribiendo()) {
        LiberarEscuadras();
        escuadras.resize(static_cast<size_t>(numero));
    }
    for (size_t i = 0; i < escuadras.size() && resultado == 0; i++) {
        resultado = SerializarEscuadra(&escuadras[i], archivo, contexto);
    }
    return resultado;
}

int CTacticaCazaYCaptura::SerializarEscuadra(TEscuadra* escuadra, CArchivo* archivo,
                                             CContextoSerializacion* contexto) {
    int resultado = SaltarBloqueArchivo(archivo);
    SerializarSiOk32(archivo, contexto, &resultado, &escuadra->clave);
    SerializarSiOk32(archivo, contexto, &resultado, &escuadra->espera);
    if (resultado == 0) {
        resultado = SerializarBatallonPropio(archivo, contexto, &escuadra->batallon);
    }
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}
