// help, --help and the help of each command.
#include <array>

#include "cli/Commands.h"
#include "cli/Console.h"

namespace vantor::cli {

namespace {

// One help entry: the command's name as it is typed on the command line, and its help text in
// UTF-8.
struct Topic {
    const char* command;
    const char* text;
};

// Kept as UTF-8 and converted with fromUtf8 when printed, so the accented Portuguese comes out
// intact; printLine adds the final line break.
constexpr const char* kOverview =
    "Uso: vantor-cli COMANDO --product PLM|GuiPLM|TVD [opções]\n"
    "\n"
    "Lê, altera, converte e testa o arquivo de configuração de conexão com banco dos\n"
    "produtos, sem janela: os mesmos arquivos, verificações e mensagens do Vantor.\n"
    "\n"
    "Comandos:\n"
    "  show      mostra os campos de uma conexão\n"
    "  set       altera campos de uma conexão e grava o arquivo protegido\n"
    "  convert   converte um arquivo antigo sem proteção para o formato protegido\n"
    "  test      testa a conexão gravada no banco de dados\n"
    "  help      mostra a ajuda de um comando: vantor-cli help COMANDO\n"
    "\n"
    "Opções comuns:\n"
    "  --product P        PLM, GuiPLM ou TVD (maiúsculas ou minúsculas)\n"
    "  --dir DIR          diretório do arquivo (padrão: o diretório atual)\n"
    "  --connection NOME  conexão (padrão: a primeira, como na janela)\n"
    "  --help             mostra esta ajuda\n"
    "  --version          mostra a versão\n"
    "\n"
    "Saída: 0 sucesso; 1 a operação falhou (uma linha em stderr com o arquivo, o\n"
    "motivo e o código da biblioteca entre parênteses); 2 erro de uso.\n"
    "Em toda falha o arquivo fica intacto e nenhum arquivo novo é deixado.";

// Four entries, one for each command except help itself; any topic without an entry here ends in
// the usage error at the end of runHelp.
const std::array<Topic, 4> kTopics{{
    {"show",
     "Uso: vantor-cli show --product P [--dir DIR] [--connection NOME] [--json] [--reveal]\n"
     "\n"
     "Mostra os campos da conexão, um Chave=Valor por linha na ordem do arquivo, ou com\n"
     "--json um objeto com as chaves do arquivo e product, connection, format e suggested\n"
     "(verdadeiro quando nada estava gravado e os valores são os sugeridos).\n"
     "Usuário e senha aparecem mascarados, a não ser com --reveal.\n"
     "show nunca grava: um arquivo antigo é lido e informado como \"formato antigo\"."},
    {"set",
     "Uso: vantor-cli set --product P [--dir DIR] [--connection NOME] [--password-stdin]\n"
     "                    [--sqlserver|--oracle] [--start-log|--no-start-log] CHAVE=VALOR ...\n"
     "\n"
     "Carrega o arquivo (ou parte dos valores sugeridos, quando não há arquivo), aplica os\n"
     "valores, faz as verificações do botão Salvar da janela e grava o arquivo protegido.\n"
     "As chaves são as do arquivo, sem distinguir maiúsculas: \"Data Source\",\n"
     "\"Initial Catalog\", \"User Id\", \"Versao\", \"Cache Size\", \"Nivel de Trace\",\n"
     "\"Quantidade de Conexoes\", \"Nome do Template\", \"Timeout ConExao\",\n"
     "\"Timeout Procedures\".\n"
     "A senha nunca vem da linha de comando: --password-stdin lê uma linha da entrada\n"
     "padrão. Um arquivo antigo é convertido pela própria gravação."},
    {"convert",
     "Uso: vantor-cli convert --product P [--dir DIR]\n"
     "\n"
     "Converte um arquivo antigo sem proteção para o formato protegido, como a carga da\n"
     "janela faz, e informa o que fez. Um arquivo já protegido fica como está."},
    {"test",
     "Uso: vantor-cli test --product P [--dir DIR] [--connection NOME] [--timeout SEGUNDOS]\n"
     "\n"
     "Testa a conexão gravada no banco de dados, como o botão da janela, e mostra a\n"
     "mensagem da janela. --timeout é o tempo de espera do login (padrão: 15 segundos);\n"
     "sem resposta até 5 segundos depois dele, o teste é dado por falho."},
}};

}  // namespace

int runHelp(const Invocation& invocation) {
    // Under the help command, the topic is the word after it; for any other command, that
    // command's own name is the topic, so command "show" prints the show entry.
    const QString topic = invocation.command == u"help" ? invocation.helpTopic : invocation.command;
    // An empty topic, such as a bare "help", prints the general overview.
    if (topic.isEmpty()) {
        printLine(QString::fromUtf8(kOverview));
        return kSuccess;
    }
    for (const Topic& entry : kTopics) {
        // The comparison is case-sensitive, so "Show" finds no entry.
        if (topic == QLatin1String(entry.command)) {
            printLine(QString::fromUtf8(entry.text));
            return kSuccess;
        }
    }
    // An unknown topic is reported as a usage error, with the usage status, rather than as a
    // failure of the file.
    return usage(QStringLiteral("não há ajuda para \"%1\"").arg(topic));
}

}  // namespace vantor::cli
