// The built-in functions every mission script may call: the engine's own, then those for
// handles, waits and timers, then those of the mission's objectives, then the game's families,
// each in its own block. Scripts include this file and call only what it declares.
Fun {
  void Print(...);
  bool ActivarTrigger(string nombre);
  bool DesactivarTrigger(string nombre);
  bool DestruirTrigger(string nombre);
  bool GetAsyncKeyState(string tecla);
  void DisposeHandle(handle* h);
  bool Wait(handle h);
  bool WaitBool(bool condicion);
  bool HandleDisparado(handle h);
  bool HandleInicializado(handle h);
  handle CrearTimer(float milisegundos);
  handle CrearSemaforo(void);
  handle CrearHandle(string tipo, ...);
  void AgregarObjetivoMision(handle objetivo, string clave);
  void EliminarObjetivoMision(handle objetivo);
  void IndicarObjetivoCumplido(handle objetivo);
  void IndicarObjetivoFracasado(handle objetivo);
  void IndicarObjetivoPendiente(handle objetivo);
  void ObjetivosMisionCambiados(void);
  bool HayObjetivosPendientes(void);
}

// Statistics, messages and mission state.
Fun {
  float DarUnidadesMuertas(string civilizacion);
  float DarUnidadesMatadas(string civilizacion);
  void MensajeChat(...);
  void MensajeChatJuego(string clave);
  float DarTiempoTranscurrido(void);
  float DarUnidadesVivas(string civilizacion);
  bool EstructuraDestruida(string estructura);
  float DarNumeroAleatorio(float minimo, float maximo);
  float DarTropasVivasDeGrupo(string grupo);
  float DarTropasMuertasDeGrupo(string grupo);
  bool EstaCivilizacionCurada(string civilizacion);
  bool EsEstructuraAtacada(string estructura, ...);
  void FinalizarMision(bool victoria);
  float DarNumPueblosConqDestr(...);
  float DarDificultadMision(void);
  void DarExpCiv(float puntos, string civilizacion);
  void DarExpCenturion(float puntos, string unidad);
  void DarPHCiv(float puntos, string civilizacion);
  float DarVidaGrupo(string grupo);
  void ActivarInferioridad(bool activa);
  void PonerSubtitulo(string texto, float ancho, float alto);
  void QuitarSubtitulo(void);
}
// Zones: made by script or found by name, who entered or left them this tick, who stands inside.
Fun {
  handle CrearZonaRectangular(float x1, float z1, float x2, float z2);
  handle CrearZonaEliptica(float x, float z, float radio1, float radio2);
  handle CrearZonaPoligonal(float x, float z, ...);
  handle DarZonaPorNombre(string zona);
  bool HaEntradoCivilizacion(handle zona, float civilizaciones);
  bool HaEntradoCivilizacionPorNombre(string zona, float civilizaciones);
  bool HanEntradoCivilizacionesEnZona(string zona, ...);
  bool HaSalidoCivilizacion(handle zona, float civilizaciones);
  float DarPorcentajeTropasEnZona(string civilizacion, string zona);
  float DarNumUnidadesEnZona(string civilizacion, string zona);
  bool EstaUnidadEnZona(handle buffer, string zona);
  bool HayTipoUnidadEnZona(string tipo, string zona);
}
// Order restrictions: an order forbidden or allowed again for a type (empty for every type) and
// a civilization (empty for every civilization).
Fun {
  void IntroducirRestriccionUnidad(string orden, string tipo, string civilizacion);
  void IntroducirRestriccionEstructura(string orden, string tipo, string civilizacion);
  void IntroducirRestriccionHabilidad(string orden, string habilidad, string civilizacion);
  void QuitarRestriccionUnidad(string orden, string tipo, string civilizacion);
  void QuitarRestriccionEstructura(string orden, string tipo, string civilizacion);
  void QuitarRestriccionHabilidad(string orden, string habilidad, string civilizacion);
}
// Troop queries and watch buffers: a troop by its name or a soldier's, and records kept in a
// buffer handle to notice damage or a soldier's death between two passes.
Fun {
  bool HaEntradoTropaEnZona(string zona, string tropa);
  bool EstaTropaViva(string tropa);
  bool TropaRecibeDanyo(string tropa);
  void InitBufferVidaTropa(handle buffer, string tropa);
  bool TropaHaRecibidoDanyo(handle buffer);
  bool HayEnemigosEnRadioVision(string tropa);
  bool HayEnemigosEnRadioVisionALaredonda(string tropa, float radio);
  bool HaRecibidoAvisoAtaque(string tropa);
  void InitBufferIdUnidad(handle buffer, string tropa);
  bool EstaUnidadViva(handle buffer);
  bool TropaEstaEnCivilizacion(string tropa, string civilizacion);
}
// Civilizations and alliances: sides made, made neutral, allied and parted; structures and
// fortresses handed over; troops held in place; troops a side sees or stands near recruited.
Fun {
  handle CrearCivilizacion(string nombre, string raza, float color, string control);
  void NeutralizarCivilizacion(string civilizacion, bool neutral);
  handle DarCivilizacion(string civilizacion);
  void AvisoCivilizacion(string civilizacion, float x, float z);
  bool EstaPuebloConquistado(string civilizacion, string pueblo);
  void CrearAlianzaPorNombre(string civilizacion, string otra);
  void RomperAlianzaPorNombre(string civilizacion, string otra);
  bool EstanAliadas(string civilizacion, string otra);
  void CivilizacionSetMantenerPosicion(string civilizacion, bool mantener);
  void CambiarBandoEstructura(string estructura, string civilizacion);
  void CambiarBandoFortaleza(string fortaleza, string civilizacion);
  bool VisibleTropaDeOtraCiv(string civilizacion, string otra, ...);
  bool ReclutarTropasVisibles(string civilizacion, string otra, ...);
  bool ReclutarTropasCerca(string tropa, string civilizacion, float radio);
  void MaxTropasCiv(string civilizacion, float maximo);
  void CambiarBando(string civilizacion, string otra);
  void CambiarBandoPorGrupo(string grupo, string civilizacion);
  float DarPotenciaCivilizacion(string civilizacion);
  bool CivilizacionEstaKO(string civilizacion);
  void TodosAlAtaque(string civilizacion);
}
// Computer players' troop requests and village training: numbered requests filled with unit
// types in power units; a village setting for "TODOS" reaches every village the strategy knows.
Fun {
  void AparicionMagicaDeTropaEnPueblo(handle civilizacion, string pueblo, string tropa, string tipo, string formacion, float unidades, ...);
  float CrearPeticionTropa(handle estrategia, ...);
  bool IntroducirTropaAPeticion(handle estrategia, float peticion, string tipo, float cantidad);
  void IntroducirTipoAPeticion(handle estrategia, float peticion, string grupo, float cantidad);
  void SetDelayEntrenamientoTropasPueblo(handle estrategia, string pueblo, float milisegundos);
  void SetGeneracionAutomatica(handle estrategia, string pueblo, bool activa);
  void SetObjetivoTropasGeneradas(handle estrategia, string pueblo, handle objetivo);
  void SetEntrenamientoPueblo(handle estrategia, string pueblo, bool activo);
  void SetPeticionRecursiva(handle estrategia, float peticion, bool recursiva);
}
// Computer players' objectives: made by kind in a strategy, started, given troops, groups or a
// side, replaced with their troops, forbidden, asked for their parameters, sent fleeing.
Fun {
  handle CrearObjetivo(handle estrategia, string tipo, ...);
  bool AnyadirObjetivo(handle estrategia, handle objetivo);
  bool AnyadirTropaAObjetivo(handle objetivo, string tropa, ...);
  bool AnyadirGrupoAObjetivo(handle objetivo, string grupo, ...);
  bool ProhibirObjetivo(handle estrategia, string tipo, bool prohibir);
  void SetParamObjetivo(handle objetivo, ...);
  bool ObjetivoGetParamBOOL(handle objetivo, string nombre);
  bool AnyadirTropasCivilizacionAObjetivo(handle objetivo, string civilizacion);
  void DarObjetivo2CPU(handle objetivo, bool cpu);
  float ObjetivoGetParamFLOAT(handle objetivo, string nombre);
  void CambiarObjetivo(handle objetivo, string tipo, ...);
  handle HuirAPuebloAliadoMasCercano(handle objetivo, float x, float z);
  handle ObjetivoGetParamHANDLE(handle objetivo, string nombre);
}
// Named entities, bridges and computer players' strategies.
Fun {
  bool AsignarEstrategia(handle civilizacion, handle estrategia);
  handle CrearEstrategiaDefensiva(void);
  void LanzarAtaqueDebil(...);
  void StartEstrategia(handle estrategia);
  void LanzarAtaque(...);
  handle CrearEstrategiaEscaramuza(...);
  void PonerDuenyoFortaleza(string fortaleza, string civilizacion);
  void PonerVidaEnte(string ente, float vida);
  handle CrearEstrategiaFendri(void);
  handle CrearEstrategiaBrovin(void);
  handle CrearEstrategiaDulmar(void);
  handle CrearEstrategiaScript(...);
  handle CrearEstrategia(string tipo, ...);
  void SetValue(handle estrategia, string clave, ...);
  void ResetGruposTropasAEntrenar(handle estrategia);
  void EjecutarPlanificador(handle estrategia, bool activo);
  bool EstaEnteVivo(string ente);
  void DestruirEnte(string ente);
  handle CrearEstrategiaPlayer(void);
  void SetParamEstrategia(handle estrategia, ...);
  bool EstaConstruyendoPuente(string civilizacion, ...);
  bool EstaPuenteConstruido(string puente, ...);
  void PonerSecuenciaEnte(string estructura, string secuencia);
  void PonerGeometriaEnte(string estructura, string geometria);
}
// Computer players' tactics, direct troop orders and the mission's routes.
Fun {
  bool AnyadirTropaATactica(handle tactica, string tropa, ...);
  bool AnyadirTropasCivilizacionATactica(handle tactica, handle civilizacion);
  bool AnyadirTactica(handle estrategia, handle tactica);
  bool AnyadirGrupoTropasACivilizacion(string grupo, string civilizacion);
  void TropaIrAPunto(string tropa, float x, float z);
  void TropaActivarIA(string tropa, bool activa);
  void TropaSigueRutaPredefinida(string tropa, string ruta);
  void TropaAbortaRutaPredefinida(string tropa);
  void TropaMueveAPuntoPorRutaPredefinida_Conjunto(string tropa, float x, float z, ...);
  void TropaMueveAPuntoPorRutaPredefinida_Distancia(string tropa, float x, float z, float distancia);
  handle CrearTactica(handle estrategia, string tipo, ...);
  bool AnyadirGrupoATactica(handle tactica, string grupo, ...);
  void InteractuarTropaConEnte(string tropa, string ente);
  void SetMoverFisicoTropa(string tropa, bool activo);
  void SetMoverFisicoGrupoTropas(string grupo, bool activo);
  void AtacarEnemigosEnZona(string grupo, string zona);
  void SetHabilidadAutomatica(string tropa, string habilidad, bool activa);
  void SetActitudAgresiva(string tropa, bool agresiva);
  void SetActitudAgresivaGrupo(string grupo, bool agresiva);
  void ConstruirGuarnicion(string tropa, string pueblo);
  bool TacticaGetParamBOOL(handle tactica, string nombre);
  void SetParamTactica(handle tactica, ...);
  void GrupoTropasSeguirRutaPredefinida(string grupo, string ruta);
  void AtacarEnte(string tropa, string objetivo);
  void OrdenarTropaMantenerPosicion(string tropa, bool mantener);
  void QuitarEfectosHabilidades(string grupo);
}
// The camera, cinematics and voice-overs.
Fun {
  void MirarLibrePosDireccion(...);
  void MirarLibrePosOrientacion(...);
  void MirarLibrePosPunto(...);
  void MirarAPunto(...);
  void PonerCamaraModoJuego(...);
  void DarPosicionCamara(...);
  void IntroducirPonerModoJuegoCamara(...);
  void IntroducirTrayectoriaCamara(...);
  void IntroducirPuntoMiraCamara(...);
  void IntroducirPuntoPosCamara(...);
  void CrearSplinesCamara(...);
  void EjecutarOrdenesCamara(...);
  void EncolaTrayectoriaCamara(...);
  void EncolarPausaCamara(...);
  void EncolarMirarEnteCamara(...);
  void EncolarColocarYMirarPunto(...);
  void EncolarTrayectoriaMirarEnteCamara(...);
  void IntroducirPuntoSincronia(...);
  void IntroducirLocucion(...);
  void PonerHandleInterrupcion(...);
  void PonerHandleEsperaSincronizacion(...);
  void VaciarOrdenesCamara(...);
  void VaciarLocuciones(...);
  void IniciarCargaCinematica(...);
}
// Visibility, the minimap, sound, fire and weather.
Fun {
  void HacerVisibleTropa(...);
  void PonerColorMinimapaTropa(...);
  void PonerFuegoEnte(...);
  void PonerColorMinimapaGrupo(...);
  float DarCantidadLluvia(...);
  void ModificarLluvia(...);
  void LanzarRelampago(...);
  void HacerVisibleTropasObjetivo(...);
  void HacerVisibleGrupoTropas(...);
}
// The interface and the game flow.
Fun {
  void ActivarCinemascope(...);
  void ActivarPresentacion(...);
  void BloquearInterfaz(...);
  void OcultarInterfaz(...);
  void BloquearComportamientos(...);
  void PararLogica(...);
}
// The tutorial panel and bool handles.
Fun {
  void PonerHandleBoolACamara(...);
}

// The cut scenes' cinematics.
Fun {
  void TocarCinematica(void);
  void DestruirCinematica(void);
  bool IsCinematicaReady(void);
}

// What the local player sees and hears, and what burns.
Fun {
  void IluminarZona(float x, float y, float z, float radio, float milisegundos);
  void IluminarZonaOnOff(float x, float y, float z, float radio, string nombre, bool encender);
  void VisualizarTropaMiniMapa(string tropa, bool mostrar);
  void VisualizarGrupoMiniMapa(string grupo, bool mostrar);
  void LanzarSonido(string sonido);
  bool HayAlgunaEstructuraIncendiandose(string tipo);
}

// Bool handles and the tutorial panel.
Fun {
  void ActivarHandleBool(handle h);
  void DesactivarHandleBool(handle h);
  void QuitarVigilanciaHandleBool(handle h);
  void CrearPanelTutorial(handle saltar, handle siguiente);
  void DestruirPanelTutorial(void);
  void OcultarPanelTutorial(bool ocultar);
  void IntroducirPasoTutorial(string texto, string titulo);
  void IntroducirTip(string texto, string titulo);
  void SeleccionarTip(float indice);
  void AvanzarPasoTutorial(float paso);
}

// Watches of the player's orders and interface: each sets its bool handle once.
Fun {
  void VigilarOrdenConstruirGuarnicion(string* tropa, string* tipo, handle h);
  void VigilarOrdenMover(string* tropa, string* tipo, handle h);
  void VigilarOrdenMoverActitud(string* tropa, string* tipo, handle h);
  void VigilarOrdenMoverOrientar(string* tropa, string* tipo, handle h);
  void VigilarOrdenAtacar(string* tropa, string* tipo, handle h);
  void VigilarOrdenOrientar(string* tropa, string* tipo, handle h);
  void VigilarOrdenTransformarALigera(string* tropa, string* tipo, handle h);
  void VigilarOrdenTransformarACenturion(string* tropa, string* tipo, handle h);
  void VigilarOrdenHoldPosition(string* tropa, string* tipo, handle h);
  void VigilarOrdenMoverLibremente(string* tropa, string* tipo, handle h);
  void VigilarOrdenActitudDefensiva(string* tropa, string* tipo, handle h);
  void VigilarOrdenActitudOfensiva(string* tropa, string* tipo, handle h);
  void VigilarOrdenProtegerZona(string* tropa, string* tipo, handle h);
  void VigilarOrdenProtegerTropa(string* tropa, string* tipo, handle h);
  void VigilarOrdenUnir(string* tropa, string* tipo, handle h);
  void VigilarOrdenDistribuir(string* tropa, string* tipo, handle h);
  void VigilarOrdenRomper(string* tropa, string* tipo, handle h);
  void VigilarOrdenCorrer(string* tropa, string* tipo, handle h);
  void VigilarOrdenHabilidadEspecial(string* tropa, string* tipo, handle h);
  void VigilarOrdenCurarTropa(string* tropa, string* tipo, handle h);
  void VigilarInterfazSeleccion(string* tropa, string* tipo, handle h);
  void VigilarInterfazCajaSeleccion(string* tropa, string* tipo, handle h);
  void VigilarSeleccionarGrupo(string* tropa, string* tipo, handle h);
  void VigilarCrearGrupo(string* tropa, string* tipo, handle h);
  void VigilarConstruccionAcabada(string* tropa, string* tipo, handle h);
  void VigilarConstruccionMaquinaAcabada(string* tropa, string* tipo, handle h);
  void VigilarEntrenamientoAcabado(string* tropa, string* tipo, handle h);
}
