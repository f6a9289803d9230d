// Configuração da conexão e da balança a partir do INI do Orvi.
#pragma once

class TConexao;
class TParametros;
class TSistema;

/// Configura a conexão pelo INI (não conecta). Sem o INI, grava os padrões e espera 1 s.
/// Database fica vazio com SemDatabase. Porta > 0 vira o parâmetro "Port"; senão ele é removido.
/// Conexão nula lança std::invalid_argument; porta não numérica lança EIniFile.
void ConfigurarConexao(TConexao* aFDConnection, bool SemDatabase, const TSistema& Sistema);
/// Grava PARAMETROS/Database com o caminho padrão e Server vazio (banco embutido).
void CriarINIPadrao(const TSistema& Sistema);
/// Lê a seção BALANCA para Parametros.Balanca.
void CarregarConfigBalanca(TParametros& Parametros, const TSistema& Sistema);
